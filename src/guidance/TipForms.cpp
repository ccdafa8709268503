/*
 * Holds the geometry of each tip as data: every constructor here builds a TipLayout and hands it
 * to TipForm, which does the rest. RowTip() fills in the usual form, a vertical page with the
 * button in a horizontal row, while FileOpenTip() and DropDownTip() start from it and override
 * what differs. Items lie in list order, so the button is above the picture when its row comes
 * first, and a leading Stretch pushes both towards the bottom. The hide signal given here is what
 * ties a click to its tip.
 */
#include "guidance/TipForms.h"

#include "common/SignalForwarder.h"
#include "common/constants/ResourcePaths.h"

namespace {

using Item = TipLayoutItem;

// The veil's selector: two tips have their own, the others share this one.
const QString kSharedTipName = QStringLiteral("GroupListTipForm");

constexpr Qt::Alignment kLeft = Qt::AlignLeft;
constexpr Qt::Alignment kRight = Qt::AlignRight;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;
constexpr Qt::Alignment kBottom = Qt::AlignBottom;

Item Picture(Qt::Alignment alignment)
{
    return {Item::kPicture, 0, alignment};
}
Item ButtonRow(Qt::Alignment alignment)
{
    return {Item::kButtonRow, 0, alignment};
}
// Without an alignment the button may fill its cell, which its fixed size already bounds.
Item Button(Qt::Alignment alignment = {})
{
    return {Item::kButton, 0, alignment};
}
Item Spacing(int pixels)
{
    return {Item::kSpacing, pixels, {}};
}
// A factor of 0 still takes the spare room when nothing else in the layout wants to grow; factors
// matter only where several stretches share it.
Item Stretch(int factor = 0)
{
    return {Item::kStretch, factor, {}};
}

// A tip whose know button sits in a horizontal row below or above its picture.
TipLayout RowTip(const QString& object_name, const QString& picture, QSize size,
                 void (SignalForwarder::*hide)(), QMargins margins, QVector<Item> items, int row_width,
                 QVector<Item> row_items)
{
    // The fields not set here keep their defaults: vertical page, horizontal row, button in the
    // row, and an invalid row_size, so that row_width decides.
    TipLayout layout;
    layout.object_name = object_name;
    layout.picture = picture;
    layout.picture_size = size;
    layout.hide_signal = hide;
    layout.margins = margins;
    layout.items = std::move(items);
    layout.row_width = row_width;
    layout.row_items = std::move(row_items);
    return layout;
}

}  // namespace

// The row is as wide as the picture, which centres the button under it: (665 - 153) / 2 = 256
// pixels in from the picture's left edge.
GroupListTipForm::GroupListTipForm(QWidget* parent)
    : TipForm(RowTip(kSharedTipName, kImgHintTitle1, QSize(665, 238), &SignalForwarder::HideGroupListTipForm,
                     QMargins(41, 58, 0, 0), {Picture(kLeft), Spacing(34), ButtonRow(kLeft), Stretch()}, 665,
                     {Button(kCentre)}),
              parent)
{
}

// The button starts 292 pixels into the row and ends at 292 + 153 = 445, which leaves 28 of the
// 473 pixels to the stretch.
OrgManagementTipForm::OrgManagementTipForm(QWidget* parent)
    : TipForm(RowTip(QStringLiteral("OrgManagementTipForm"), kImgHintTitle2, QSize(473, 206),
                     &SignalForwarder::HideOrgManagementTipForm, QMargins(4, 64, 0, 0),
                     {Picture(kLeft), Spacing(48), ButtonRow(kLeft), Stretch()}, 473,
                     {Spacing(292), Button(kCentre), Stretch()}),
              parent)
{
}

// The two vertical stretches share the height left over below the top margin 3 to 8: of 110 spare
// pixels, 30 go above the picture and 80 below the button. In the row, the fixed 461 pixels on the
// right leave the stretch 777 - 461 - 153 = 163 on the left.
CoreFunctionTipForm::CoreFunctionTipForm(QWidget* parent)
    : TipForm(RowTip(QStringLiteral("CoreFunctionTipForm"), kImgHintCore, QSize(708, 337),
                     &SignalForwarder::HideCoreFunctionTipForm, QMargins(0, 360, 86, 0),
                     {Stretch(3), Picture(kRight), ButtonRow(kRight), Stretch(8)}, 777,
                     {Stretch(), Button(), Spacing(461)}),
              parent)
{
}

// Picture and row share their right edge, so the wider row starts the button 687 - 640 = 47 pixels
// left of the picture.
GroupManagementTipForm::GroupManagementTipForm(QWidget* parent)
    : TipForm(RowTip(kSharedTipName, kImgHintMember, QSize(640, 225),
                     &SignalForwarder::HideGroupManagementTipForm, QMargins(0, 0, 73, 0),
                     {Stretch(), ButtonRow(kRight), Spacing(49), Picture(kRight)}, 687, {Button(kLeft)}),
              parent)
{
}

// The row is 441 - 348 = 93 pixels wider than the picture, and the button's right edge sticks out
// by that much.
BackwardTipForm::BackwardTipForm(QWidget* parent)
    : TipForm(RowTip(kSharedTipName, kImgHintBack, QSize(348, 206), &SignalForwarder::HideBackwardTipForm,
                     QMargins(402, 0, 0, 0), {Picture(kLeft), Spacing(61), ButtonRow(kLeft), Stretch()}, 441,
                     {Button(kRight)}),
              parent)
{
}

// The button ends 8 pixels short of the picture's right edge, as row and picture are both 450
// wide; the bottom margin keeps the picture 14 pixels off the page's lower edge.
DownloadTemplateTipForm::DownloadTemplateTipForm(QWidget* parent)
    : TipForm(RowTip(kSharedTipName, kImgHintTemplate, QSize(450, 192),
                     &SignalForwarder::HideDownloadTemplateTipForm, QMargins(576, 0, 0, 14),
                     {Stretch(), ButtonRow(kLeft), Spacing(32), Picture(kLeft)}, 450,
                     {Stretch(), Button(kCentre), Spacing(8)}),
              parent)
{
}

namespace {

// The file tip lies along the bottom edge: picture and button side by side,
// the button in a column of its own.
TipLayout FileOpenTip()
{
    // The row width is 0 because the row_size set below takes precedence over it.
    TipLayout layout = RowTip(kSharedTipName, kImgHintFile, QSize(382, 256),
                              &SignalForwarder::HideFileOpenTipForm, QMargins(338, 0, 0, 0),
                              {Picture(kLeft | kBottom), Spacing(67), ButtonRow(kLeft | kBottom), Stretch()},
                              0, {Button(kBottom)});
    layout.orientation = Qt::Horizontal;
    layout.row_orientation = Qt::Vertical;
    layout.row_size = QSize(153, 256);
    // Of the row's 256 pixels, the same height as the picture, the bottom margin leaves 82. The
    // button, 66 high and aligned to the bottom, so starts 16 pixels below the row's top.
    layout.row_margins = QMargins(0, 0, 0, 174);
    return layout;
}

// The drop-down tip carries its button on the picture.
TipLayout DropDownTip()
{
    TipLayout layout =
        RowTip(kSharedTipName, kImgHintPull, QSize(762, 312), &SignalForwarder::HideDropDownTipForm,
               QMargins(0, 46, 148, 0), {Picture(kRight), Stretch()}, 0, {});
    // No row is made in this case, which is why the items above hold no ButtonRow and the row
    // items are empty.
    layout.button_on_picture = true;
    // Relative to the picture label, which clips its children: the button ends at 258 x 283,
    // within the 762 x 312 picture.
    layout.button_position = QPoint(105, 217);
    return layout;
}

}  // namespace

FileOpenTipForm::FileOpenTipForm(QWidget* parent) : TipForm(FileOpenTip(), parent) {}

// Right edges line up, so the button begins 397 - 332 = 65 pixels left of the picture.
FullScreenTipForm::FullScreenTipForm(QWidget* parent)
    : TipForm(RowTip(kSharedTipName, kImgHintFull, QSize(332, 164), &SignalForwarder::HideFullScreenTipForm,
                     QMargins(0, 86, 316, 0), {Picture(kRight), Spacing(20), ButtonRow(kRight), Stretch()},
                     397, {Button(kLeft)}),
              parent)
{
}

// Both are centred on one axis, so the row extends (488 - 360) / 2 = 64 pixels past the picture on
// each side and the button ends at its right end.
SwitchPageTipForm::SwitchPageTipForm(QWidget* parent)
    : TipForm(RowTip(kSharedTipName, kImgHintCut, QSize(360, 262), &SignalForwarder::HideSwitchPageTipForm,
                     QMargins(200, 0, 0, 0), {Stretch(), ButtonRow(kCentre), Spacing(7), Picture(kCentre)},
                     488, {Button(kRight)}),
              parent)
{
}

DropDownTipForm::DropDownTipForm(QWidget* parent) : TipForm(DropDownTip(), parent) {}

// With a row width of 0 the items set the width: 220 + 153 = 373, so the button ends 77 pixels
// past the picture.
CreateGroupTipForm::CreateGroupTipForm(QWidget* parent)
    : TipForm(
          RowTip(kSharedTipName, kImgHintCreation, QSize(296, 155), &SignalForwarder::HideCreateGroupTipForm,
                 QMargins(56, 86, 0, 0), {Picture(kLeft), Spacing(30), ButtonRow(kLeft), Stretch()}, 0,
                 {Spacing(220), Button(kCentre)}),
          parent)
{
}

// The row is 326 + 153 = 479 wide, which takes the button 26 pixels past the picture's right edge.
OpenVideoTipForm::OpenVideoTipForm(QWidget* parent)
    : TipForm(RowTip(kSharedTipName, kImgHintVideo, QSize(453, 238), &SignalForwarder::HideOpenVideoTipForm,
                     QMargins(20, 0, 0, 0), {Stretch(), ButtonRow(kLeft), Spacing(24), Picture(kLeft)}, 0,
                     {Spacing(326), Button(kCentre)}),
              parent)
{
}
