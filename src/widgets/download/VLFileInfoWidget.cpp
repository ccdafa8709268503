/*
 * Builds the card for one downloaded file and opens that file with the desktop's default program
 * when the card is clicked. The record and path are copied into the card, so it does not depend on
 * the caller's objects.
 */
#include "widgets/download/VLFileInfoWidget.h"

#include "common/constants/AppConstants.h"
#include "widgets/WidgetUtilities.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>

VLFileInfoWidget::VLFileInfoWidget(const VLFile& file, const QString& download_path, QWidget* parent)
    : ListFormCustomWidget(parent), file_(file), download_path_(download_path)
{
    // The row below adds up to this width: margin 24, icon 27, gap 8, name 147, gap 24 and
    // separator 1 make 231. A change to one of them needs a change here and in the popup's
    // kCardWidth.
    setFixedSize(231, 63);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("background: #FFFFFF"));

    icon_label_ = new QLabel(this);
    icon_label_->setObjectName(QStringLiteral("icon_label_"));
    icon_label_->setFixedSize(27, 30);
    icon_label_->setScaledContents(true);
    icon_label_->setPixmap(GetFileTypeIcon(file_.name));

    name_label_ = new QLabel(this);
    name_label_->setObjectName(QStringLiteral("name_label_"));
    name_label_->setFixedSize(147, 21);
    QFont font(kUiFontFamily);
    font.setPixelSize(16);
    name_label_->setFont(font);
    name_label_->setStyleSheet(QStringLiteral("color: #526C98;"));
    // A name from the server: never markup.
    name_label_->setTextFormat(Qt::PlainText);
    // The font and the fixed width must be set before this, since both decide where the name is
    // cut; file_ keeps the full name.
    name_label_->setText(
        name_label_->fontMetrics().elidedText(file_.name, Qt::ElideRight, name_label_->width()));

    auto* separator = new QWidget(this);
    separator->setFixedSize(1, 22);
    separator->setStyleSheet(QStringLiteral("background: #A8B7D1;"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(icon_label_);
    layout->addSpacing(8);
    layout->addWidget(name_label_);
    layout->addSpacing(24);
    layout->addWidget(separator);

    connect(this, &VLFileInfoWidget::clicked, this, &VLFileInfoWidget::click);
}

VLFileInfoWidget::~VLFileInfoWidget() = default;

void VLFileInfoWidget::click()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(download_path_));
}
