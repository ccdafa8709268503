/*
 * Draws one attachment as a framed card and swaps its download button for a round indicator while
 * a download runs. A click settles the path, asks if a file is already there, puts the indicator
 * into the button's layout slot and starts the download. The reply's progress signal then moves
 * the indicator, and its finished signal undoes the swap. progress_bar_ doubles as the state: it
 * is null while the card is idle.
 */
#include "activities/ActivityDocumentDisplayForm.h"

#include "activities/ElidedText.h"
#include "common/AliveGuard.h"
#include "common/constants/ResourcePaths.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/PaintedLooks.h"
#include "widgets/QRoundProgressBar.h"
#include "widgets/WidgetUtilities.h"
#include "widgets/download/DownloadPaths.h"
#include "widgets/download/VLFileDownloader.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkReply>
#include <QPalette>
#include <QPushButton>

namespace {

constexpr int kMargin = 16;
// Centres the 26 px indicator where the 40 px button stood.
constexpr int kMarginBesideIndicator = 23;

// Painted by paintEvent instead of being set as the card's style sheet; without a selector it
// would cascade and frame the labels and the button as well.
const QString kFrameSheet = QStringLiteral("border: 1px solid #A8B7D1;border-radius: 8px;");
const QColor kNameColour(0x52, 0x6C, 0x98);

}  // namespace

ActivityDocumentDisplayForm::ActivityDocumentDisplayForm(QWidget* parent, VLFile file)
    : QWidget(parent), file_(std::move(file))
{
    setObjectName(QStringLiteral("ActivityDocumentDisplayForm"));
    setFixedSize(320, 48);

    icon_label_ = new QLabel(this);
    icon_label_->setObjectName(QStringLiteral("icon_label_"));
    icon_label_->setFixedSize(26, 30);
    icon_label_->setScaledContents(true);
    icon_label_->setPixmap(GetFileTypeIcon(file_.name));

    name_label_ = new QLabel(this);
    name_label_->setObjectName(QStringLiteral("name_label_"));
    // With the label's default format a file name that looks like markup would be rendered as rich
    // text.
    name_label_->setTextFormat(Qt::PlainText);
    name_label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SetTextLook(name_label_, 16, kNameColour);
    // The name is elided to the room left, not widened to its length.
    name_label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    download_button_ = new PictureButton(kImgDownloadFile, kImgDownloadFileHover, QString(), this);
    download_button_->setObjectName(QStringLiteral("download_button_"));
    download_button_->setFixedSize(40, 40);
    download_button_->setCursor(Qt::PointingHandCursor);
    download_button_->setFocusPolicy(Qt::NoFocus);
    connect(download_button_, &QPushButton::clicked, this,
            &ActivityDocumentDisplayForm::OnDocumentDownloadPushButtonClicked);

    layout_ = new QHBoxLayout(this);
    layout_->setSpacing(8);
    layout_->setContentsMargins(kMargin, 0, kMargin, 0);
    layout_->addWidget(icon_label_, 0, Qt::AlignVCenter);
    layout_->addWidget(name_label_, 1, Qt::AlignVCenter);
    layout_->addWidget(download_button_, 0, Qt::AlignVCenter);
}

ActivityDocumentDisplayForm::~ActivityDocumentDisplayForm() = default;

void ActivityDocumentDisplayForm::OnDocumentDownloadPushButtonClicked()
{
    // The name comes from another user: only its last part names the file.
    const QString path = DocumentsDownloadPath(file_.name);
    // Refusing returns before anything on the card has changed, so it simply stays idle.
    if (QFileInfo::exists(path)) {
        // The card's feed may be reloaded while the question shows.
        if (!MessageBoxForm::Ask(QStringLiteral("文件已存在，是否覆盖？"), {this}))
            return;
    }

    if (!progress_bar_) {
        progress_bar_ = new QRoundProgressBar(this);
        progress_bar_->setObjectName(QStringLiteral("progress_bar_"));
        progress_bar_->setFixedSize(26, 26);
        progress_bar_->setBarStyle(QRoundProgressBar::BarStylePie);
        progress_bar_->setFormat(QString());
        // The recorded size serves as the full circle until the reply reports a total of its own.
        progress_bar_->setRange(0, static_cast<double>(file_.size));
        QPalette palette = progress_bar_->palette();
        palette.setColor(QPalette::Base, QColor(QStringLiteral("#FFFFFF")));
        palette.setColor(QPalette::Shadow, QColor(QStringLiteral("#216AE9")));
        palette.setColor(QPalette::Highlight, QColor(QStringLiteral("#216AE9")));
        progress_bar_->setPalette(palette);
    }
    // Stays disabled until the finished handler runs, so a second click cannot start a parallel
    // download from this card.
    download_button_->setEnabled(false);
    // The layout hands back the item it replaced; it is ours to delete.
    delete layout_->replaceWidget(download_button_, progress_bar_);
    // replaceWidget only takes the button out of the layout; it remains a visible child of the
    // card until hidden.
    download_button_->hide();
    progress_bar_->show();
    // Keeps the centre at the same x: 320 - 16 - 20 = 284 for the button and 320 - 23 - 13 = 284
    // for the indicator.
    layout_->setContentsMargins(kMargin, 0, kMarginBesideIndicator, 0);

    // The downloader owns the reply and releases it; the card only watches it.
    QNetworkReply* reply = VLFileDownloader::instance()->DownloadFile(file_, path);
    // With the card as receiver, Qt drops both connections when it is destroyed, so a feed
    // reloaded during a download gets no calls into a deleted card.
    connect(reply, &QNetworkReply::downloadProgress, this, &ActivityDocumentDisplayForm::OnDownloadProgress);
    connect(reply, &QNetworkReply::finished, this,
            &ActivityDocumentDisplayForm::OnDownloadFileRequestFinished);
}

void ActivityDocumentDisplayForm::OnDownloadProgress(qlonglong bytes_received, qlonglong bytes_total)
{
    if (!progress_bar_)
        return;
    // An unknown total (-1) keeps the record's size.
    if (bytes_total > 0 && progress_bar_->maximum() != static_cast<double>(bytes_total))
        progress_bar_->setMaximum(static_cast<double>(bytes_total));
    // Set after the maximum, so the value is measured against the current range: 500 bytes of a
    // reported 2000 show a quarter, even if the record said 1000.
    progress_bar_->setValue(static_cast<double>(bytes_received));
}

void ActivityDocumentDisplayForm::OnDownloadFileRequestFinished()
{
    // finished follows an error or an abort too, so the button comes back whatever the outcome.
    download_button_->setEnabled(true);
    if (progress_bar_) {
        // The swap has to come before the deletion, since deleting the bar would remove its layout
        // item and leave the button no slot to return to.
        delete layout_->replaceWidget(progress_bar_, download_button_);
        delete progress_bar_;
        // Makes a late progress signal a no-op and lets the next click build a new indicator.
        progress_bar_ = nullptr;
    }
    download_button_->show();
    layout_->setContentsMargins(kMargin, 0, kMargin, 0);
}

void ActivityDocumentDisplayForm::paintEvent(QPaintEvent*)
{
    PaintSheetBackground(this, kFrameSheet);
}

void ActivityDocumentDisplayForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Starts from the full name each time, not from the text already cut. Beside the button the
    // name has 320 - 32 - 26 - 40 - 16 = 206 px and beside the indicator 213, so a name cut for
    // the button also fits during a download.
    SetElidedText(name_label_, file_.name);
}
