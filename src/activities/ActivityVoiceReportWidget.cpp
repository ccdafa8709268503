/*
 * Adds a cover picture to the status card and fills in the name and state of a report. The
 * constructor sends a single request for the state, and its answer changes nothing but the badge.
 * Opening does not wait for that answer: a click builds the page address from the stored activity
 * and emits it.
 */
#include "activities/ActivityVoiceReportWidget.h"

#include "activities/ActivityAddresses.h"
#include "common/SignalForwarder.h"
#include "common/constants/ResourcePaths.h"
#include "common/constants/UiTexts.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "widgets/image/ImageLoader.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

ActivityVoiceReportWidget::ActivityVoiceReportWidget(const VLActivity& activity, QWidget* parent)
    : ActivityStatusCardWidget(QStringLiteral("ActivityVoiceReportWidget"), QStringLiteral("报告"), kImgPlay,
                               parent),
      activity_(activity)
{
    cover_label_ = new QLabel(this);
    cover_label_->setObjectName(QStringLiteral("cover_label_"));
    // 336 - 96 = 240, the height of the base card's picture area.
    cover_label_->setGeometry(0, 0, width(), height() - 96);
    cover_label_->setAlignment(Qt::AlignCenter);
    // A placeholder, scaled to fit into 320 x 240 without distortion; the cover is then loaded
    // into the same label.
    cover_label_->setPixmap(
        QPixmap(kImgArtboard).scaled(cover_label_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // The picture lies under the view button, the tag and the texts.
    cover_label_->lower();
    // The button has to cover the whole picture, since it is the one that receives the clicks
    // there.
    view_button()->setGeometry(cover_label_->geometry());
    ImageLoader::instance()->LoadImage(cover_label_, activity_address::ReportCover(activity_.survey.file),
                                       false);

    SetName(activity_.survey.file.name);
    connect(view_button(), &QPushButton::clicked, this,
            &ActivityVoiceReportWidget::OnReportViewPushButtonClicked);
    ConnectOwnedReply(NetworkManager::instance()->GetActivityReportInfo(
                          activity_.survey.id, static_cast<int>(activity_.survey.file.id)),
                      this, &ActivityVoiceReportWidget::GetActivityReportInfo);
}

ActivityVoiceReportWidget::~ActivityVoiceReportWidget() = default;

// Runs as the slot of the finished reply, despite its name: it takes the reply from sender() and
// sends no request itself.
void ActivityVoiceReportWidget::GetActivityReportInfo()
{
    const ReplyRelease reply = TakeReply(sender());
    // The badge keeps its loading text; the request is not repeated.
    if (reply->error() != QNetworkReply::NoError)
        return;
    const QJsonObject object = QJsonDocument::fromJson(reply->readAll()).object();
    // A missing or non-numeric status becomes -1 and leaves the badge alone. With the usual
    // default of 0 it would read as "not started".
    switch (object.value(QLatin1String("status")).toInt(-1)) {
        case 0:
            status_label()->setText(kTextReportNotStarted);
            break;
        case 1:
            status_label()->setText(kTextReportLive);
            break;
        case 2:
            status_label()->setText(kTextReportReplay);
            break;
        default:
            break;
    }
}

void ActivityVoiceReportWidget::OnReportViewPushButtonClicked()
{
    // In the report view, which carries the login the page needs.
    emit SignalForwarder::instance()->OpenVoiceReport(activity_address::ReportPage(activity_).toString(),
                                                      activity_);
}
