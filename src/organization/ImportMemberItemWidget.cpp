#include "organization/ImportMemberItemWidget.h"

#include "common/constants/ResourcePaths.h"
#include "widgets/PaintedLooks.h"

#include <QPainter>

namespace {

// What the row keeps from the name's room beside the phone's column.
constexpr int kNameRoomLess = 110;
// The spaces and the 16-pixel box after the phone: 8, the box, 32.
constexpr int kSpaceBeforeBox = 8;
constexpr int kBoxSize = 16;
constexpr int kSpaceAfterBox = 32;

}  // namespace

ImportMemberItemWidget::ImportMemberItemWidget(const VLOrgMember& member, bool enabled, bool selected,
                                               QWidget* parent)
    : PersonRowWidget(member, 108, parent), enabled_(enabled), selected_(selected)
{
    setObjectName(QStringLiteral("ImportMemberItemWidget"));
    if (enabled_) {
        SetSelected(selected_);
    } else {
        SetTextColour(kDisabledColour);
    }
}

void ImportMemberItemWidget::SetSelected(bool selected)
{
    if (!enabled_) {
        return;
    }
    selected_ = selected;
    SetTextColour(selected ? kSelectedColour : kNormalColour);
}

void ImportMemberItemWidget::mousePressEvent(QMouseEvent*)
{
    // One press, one click, and no pressed look.
    ToggleSelectionOnPress();
}

int ImportMemberItemWidget::NameRoom() const
{
    return width() - phone_width() - kNameRoomLess;
}

int ImportMemberItemWidget::PhoneLeft(int name_width) const
{
    const int column = width() - kSpaceAfterBox - kBoxSize - kSpaceBeforeBox - phone_width();
    // Within the room the box keeps at least 14 of its 32 pixels to the edge.
    return qMax(kNameLeft + name_width + 8, column);
}

void ImportMemberItemWidget::PaintEnd(QPainter* painter, int phone_right)
{
    const QRect box(phone_right + kSpaceBeforeBox, (height() - kBoxSize) / 2, kBoxSize, kBoxSize);
    if (!enabled_) {
        // "border-radius:8px;background: #A8B7D1;"
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0xA8, 0xB7, 0xD1));
        painter->drawEllipse(box);
        return;
    }
    SharedIcon(selected_ ? kImgChecked : kImgUnchecked).paint(painter, box);
}

int ImportMemberItemWidget::MinimumWidth() const
{
    return kNameLeft + 8 + phone_width() + kSpaceBeforeBox + kBoxSize;
}
