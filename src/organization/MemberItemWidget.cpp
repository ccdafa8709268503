/*
 * Lays out a selectable person row whose phone appears only while the row is chosen and wide
 * enough, with the chosen state also setting the text colour.
 */
#include "organization/MemberItemWidget.h"

#include "common/Logging.h"

namespace {

// The portrait, the spacings and the right margin of the row.
constexpr int kFixedRoom = 88;
constexpr int kRightMargin = 16;

}  // namespace

MemberItemWidget::MemberItemWidget(const VLOrgMember& member, bool selected, QWidget* parent)
    : PersonRowWidget(member, 100, parent), selected_(selected)
{
    setObjectName(QStringLiteral("MemberItemWidget"));
    SetSelected(selected_);
}

bool MemberItemWidget::IsSelected() const
{
    qCDebug(lcOrganization) << "MemberItemWidget";
    return selected_;
}

void MemberItemWidget::SetSelected(bool selected)
{
    selected_ = selected;
    SetTextColour(selected ? kSelectedColour : kNormalColour);
}

bool MemberItemWidget::ShowsPhone() const
{
    // The comparison is strict: with a 100-pixel phone, a 188-pixel row hides it, and a 189-pixel
    // row shows it and leaves the name 1 pixel.
    return selected_ && width() - kFixedRoom > phone_width();
}

int MemberItemWidget::NameRoom() const
{
    return width() - kFixedRoom - (ShowsPhone() ? phone_width() : 0);
}

int MemberItemWidget::PhoneLeft(int) const
{
    // -1 stands for a phone that is not shown.
    return ShowsPhone() ? width() - kRightMargin - phone_width() : -1;
}

int MemberItemWidget::MinimumWidth() const
{
    return kFixedRoom;
}
