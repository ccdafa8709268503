/*
 * Draws a person's row in a single paint pass: portrait, name, phone, then whatever the subclass
 * adds at the end. The base measures the text and asks the subclass for the name's room and the
 * phone's place, so both kinds of row share one drawing order. The portrait is requested when the
 * row comes into view and arrives later as the button's icon; until then the default picture is
 * drawn.
 */
#include "organization/PersonRowWidget.h"

#include "common/constants/ResourcePaths.h"
#include "widgets/PaintedLooks.h"
#include "widgets/image/ImageLoader.h"
#include "widgets/image/LoadWhenInView.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

const char* const PersonRowWidget::kNormalColour = "#333333";
const char* const PersonRowWidget::kSelectedColour = "#216AE9";
const char* const PersonRowWidget::kDisabledColour = "#738DBA";

namespace {

constexpr int kRowHeight = 64;
constexpr int kPortraitSize = 40;
constexpr int kPortraitRadius = 8;

// Centred vertically at the left edge: (64 - 40) / 2 leaves 12 pixels above and below.
QRect PortraitRect()
{
    return QRect(0, (kRowHeight - kPortraitSize) / 2, kPortraitSize, kPortraitSize);
}

}  // namespace

PersonRowWidget::PersonRowWidget(const VLOrgMember& member, int phone_width, QWidget* parent)
    : ListFormItemWidget(parent), member_(member)
{
    setFixedHeight(kRowHeight);
    // The font is set before the phone column is measured, since fontMetrics() follows the
    // widget's current font.
    setFont(UiFont(16));
    phone_width_ = qMax(phone_width, fontMetrics().horizontalAdvance(QStringLiteral("00000000000")) + 4);
    SetTextColour(kNormalColour);
    ShowPortrait();
}

void PersonRowWidget::UpdateMember(const VLOrgMember& member)
{
    member_ = member;
    ShowPortrait();
    update();
}

// Without an address nothing is requested and an icon already loaded stays.
void PersonRowWidget::ShowPortrait()
{
    if (member_.portrait_qc.isEmpty()) {
        return;
    }
    const QPointer<PersonRowWidget> self(this);
    const QString url = member_.portrait_qc;
    LoadWhenInView(this, [self, url]() {
        // The row may be gone, or UpdateMember may have given it another address, by the time it
        // comes into view; either way this request is dropped.
        if (self && self->member_.portrait_qc == url) {
            ImageLoader::instance()->LoadButtonIcon(self, url, false, PortraitRect().size());
        }
    });
}

QString PersonRowWidget::ShownName() const
{
    // A subclass may report negative room in a narrow row; that counts as zero.
    return fontMetrics().elidedText(member_.name, Qt::ElideRight, qMax(0, NameRoom()));
}

QPixmap PersonRowWidget::Portrait() const
{
    return icon().isNull() ? QPixmap(kImgUserDefaultAvatar) : icon().pixmap(PortraitRect().size());
}

void PersonRowWidget::SetTextColour(const char* colour)
{
    text_colour_ = QColor(QLatin1String(colour));
    update();
}

QSize PersonRowWidget::sizeHint() const
{
    return minimumSizeHint();
}

QSize PersonRowWidget::minimumSizeHint() const
{
    return QSize(MinimumWidth(), kRowHeight);
}

void PersonRowWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (icon().isNull()) {
        painter.drawPixmap(PortraitRect(), QPixmap(kImgUserDefaultAvatar));
    } else {
        // As the image loader rounds a label's picture.
        QPainterPath corners;
        corners.addRoundedRect(PortraitRect(), kPortraitRadius, kPortraitRadius);
        painter.setClipPath(corners);
        painter.drawPixmap(PortraitRect(), Portrait());
        painter.setClipping(false);
    }
    painter.setPen(text_colour_);
    const QString name = ShownName();
    const int name_width = fontMetrics().horizontalAdvance(name);
    painter.drawText(QRect(kNameLeft, 0, name_width, kRowHeight), Qt::AlignLeft | Qt::AlignVCenter, name);
    const int phone_left = PhoneLeft(name_width);
    // With no phone drawn, the end part follows the name directly.
    int phone_right = kNameLeft + name_width;
    if (phone_left >= 0) {
        painter.drawText(QRect(phone_left, 0, phone_width_, kRowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         member_.phone);
        phone_right = phone_left + phone_width_;
    }
    PaintEnd(&painter, phone_right);
}
