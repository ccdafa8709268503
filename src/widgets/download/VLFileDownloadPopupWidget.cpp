/*
 * Shows finished downloads as a row of cards in a bar that adapts to its width. Adding a card and
 * resizing the bar both go through RemoveOldest, which keeps the list and the layout in step. The
 * list runs from newest to oldest, while the layout receives cards in order of arrival, so the two
 * orders are opposite. The capacity is computed in resizeEvent alone and is 0 until the first one
 * arrives.
 */
#include "widgets/download/VLFileDownloadPopupWidget.h"

#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"
#include "widgets/StyledBackground.h"
#include "widgets/download/VLFileInfoWidget.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

namespace {

// Must equal the fixed width that VLFileInfoWidget gives itself, or the capacity computed in
// resizeEvent is wrong.
constexpr int kCardWidth = 231;

}  // namespace

VLFileDownloadPopupWidget::VLFileDownloadPopupWidget(QWidget* parent) : QWidget(parent)
{
    // Closing deletes the object, so it has to be created with new, and a pointer kept elsewhere
    // dangles after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedHeight(63);
    setStyleSheet(QStringLiteral("background: white;"));

    close_button_ = new QPushButton(this);
    close_button_->setObjectName(QStringLiteral("close_button_"));
    close_button_->setFixedSize(24, 24);
    close_button_->setCursor(Qt::PointingHandCursor);
    close_button_->setStyleSheet(QStringLiteral("QPushButton{border: 0px;image: url(") + kImgClose +
                                 QStringLiteral(");}QPushButton::hover{image: url(") + kImgCloseHover +
                                 QStringLiteral(");}"));
    connect(close_button_, &QPushButton::clicked, this, &QWidget::close);

    open_download_dir_button_ = new QPushButton(QStringLiteral("打开下载目录"), this);
    open_download_dir_button_->setObjectName(QStringLiteral("open_download_dir_button_"));
    open_download_dir_button_->setFixedSize(116, 37);
    open_download_dir_button_->setCursor(Qt::PointingHandCursor);
    open_download_dir_button_->setStyleSheet(
        QStringLiteral("QPushButton{border: 1px solid #216AE9;border-radius: 8px;font-family: ") +
        kUiFontFamily + QStringLiteral(";font-size: 14px;color: #216AE9;}"));
    connect(open_download_dir_button_, &QPushButton::clicked, this,
            &VLFileDownloadPopupWidget::OnOpenDownloadDirButtonClicked);

    // Right to left: the close button at the right edge, then the folder
    // button, then the stretch; cards follow the stretch from the left edge.
    layout_ = new QHBoxLayout(this);
    layout_->setDirection(QBoxLayout::RightToLeft);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->addSpacing(28);
    layout_->addWidget(close_button_);
    layout_->addSpacing(34);
    layout_->addWidget(open_download_dir_button_);
    layout_->addStretch();
}

VLFileDownloadPopupWidget::~VLFileDownloadPopupWidget() = default;

void VLFileDownloadPopupWidget::RemoveOldest()
{
    if (file_info_widget_list_.isEmpty()) {
        return;
    }
    // New cards are prepended, so the last entry is the oldest. Once taken from the list, the
    // layout and the screen, the card is gone for the user, although the object lives until the
    // event loop deletes it.
    VLFileInfoWidget* oldest = file_info_widget_list_.takeLast();
    layout_->removeWidget(oldest);
    oldest->hide();
    oldest->deleteLater();
}

void VLFileDownloadPopupWidget::AddFileInfoWidget(VLFile file, QString download_path)
{
    if (file_info_widget_list_.size() == max_file_info_widget_count_) {
        RemoveOldest();
    }
    auto* card = new VLFileInfoWidget(file, download_path, this);
    // Appending to a right-to-left layout puts the new card left of the earlier ones.
    layout_->addWidget(card);
    file_info_widget_list_.prepend(card);
}

void VLFileDownloadPopupWidget::OnOpenDownloadDirButtonClicked()
{
    QDesktopServices::openUrl(
        QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
}

void VLFileDownloadPopupWidget::OnCloseButtonClicked()
{
    close();
}

void VLFileDownloadPopupWidget::paintEvent(QPaintEvent*)
{
    PaintStyledBackground(this);
}

void VLFileDownloadPopupWidget::resizeEvent(QResizeEvent* event)
{
    // The two buttons and the 72 take 116 + 24 + 72 = 212 pixels. A bar of 905 leaves 693, room
    // for 3 cards; at 904 the division rounds down to 2. Below 212 it truncates to 0, not to a
    // negative count, so the loop below ends with an empty list.
    max_file_info_widget_count_ =
        (width() - open_download_dir_button_->width() - close_button_->width() - 72) / kCardWidth;
    while (file_info_widget_list_.size() > max_file_info_widget_count_) {
        RemoveOldest();
    }
    QWidget::resizeEvent(event);
}
