/*
 * Requests the join information when the card is built and turns the answer into a badge text and
 * a meeting address. A click with a known address emits OpenVideoMeeting; a click without one sets
 * open_when_ready_ and asks again, and the answer then opens the page through the desktop. Both
 * ways pass MayOpen first.
 */
#include "activities/ActivityVideoMeetingWidget.h"

#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "common/WebPageAddress.h"
#include "common/constants/ResourcePaths.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"

#include <QDesktopServices>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

namespace {

// Meeting addresses come from the server's records: only the platform's own
// pages are opened.
bool MayOpen(const QString& address)
{
    if (web_page_address::IsPlatformWebPage(QUrl(address)))
        return true;
    qCWarning(lcActivities)
        << "ActivityVideoMeetingWidget: refused a meeting address outside the platform's web host";
    return false;
}

}  // namespace

ActivityVideoMeetingWidget::ActivityVideoMeetingWidget(const VLActivity& activity, QWidget* parent)
    : ActivityStatusCardWidget(QStringLiteral("ActivityVideoMeetingWidget"), QStringLiteral("会议"),
                               kImgAttend, parent),
      activity_(activity)
{
    SetName(activity_.meeting.name);
    connect(view_button(), &QPushButton::clicked, this,
            &ActivityVideoMeetingWidget::OnMeetingViewPushButtonClicked);
    RequestJoinInfo();
}

ActivityVideoMeetingWidget::~ActivityVideoMeetingWidget() = default;

void ActivityVideoMeetingWidget::RequestJoinInfo()
{
    ConnectOwnedReply(NetworkManager::instance()->GetMeetingJoinInfo(activity_.id, activity_.group), this,
                      &ActivityVideoMeetingWidget::OnGetMeetingJoinInfoRequestFinished);
}

void ActivityVideoMeetingWidget::OnGetMeetingJoinInfoRequestFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    // The badge, the address and a waiting click stay as they are; the next click asks again.
    if (reply->error() != QNetworkReply::NoError)
        return;
    // A body that is not a JSON object gives an empty object, has no "success" code and so takes
    // the branch below.
    const QJsonObject object = QJsonDocument::fromJson(reply->readAll()).object();
    if (object.value(QLatin1String("code")).toString() != QLatin1String("success")) {
        // Nothing in this class enables the button again, so an ended meeting takes no more
        // clicks.
        view_button()->setEnabled(false);
        status_label()->setText(QStringLiteral("已结束"));
        return;
    }
    meeting_url_ = object.value(QLatin1String("result")).toString();
    if (open_when_ready_) {
        // Cleared before opening: after two quick clicks, two answers arrive but only the first
        // opens the page.
        open_when_ready_ = false;
        if (MayOpen(meeting_url_))
            QDesktopServices::openUrl(QUrl(meeting_url_));
    }
    status_label()->setText(QStringLiteral("进行中"));
}

void ActivityVideoMeetingWidget::OnMeetingViewPushButtonClicked()
{
    // Empty until a successful answer has come, whether the first request is still running or has
    // failed.
    if (meeting_url_.isEmpty()) {
        open_when_ready_ = true;
        RequestJoinInfo();
        return;
    }
    if (MayOpen(meeting_url_))
        emit SignalForwarder::instance()->OpenVideoMeeting(meeting_url_, activity_);
}
