/*
 * Turns a list of actions into a column of buttons once, in the constructor. AddButton stores each
 * action and registers its button under the action's index, so the id that the button group
 * reports on a click leads OnButtonClicked straight back to the action to trigger. The box takes
 * over the filled layout, and the menu's size is fixed last, from the finished content.
 */
#include "widgets/VLPopupMenu.h"

#include "common/constants/AppConstants.h"

#include <QAction>
#include <QGraphicsDropShadowEffect>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The values are the row numbers of kButtonStyles, so the two must keep the same order. The rows
// differ in which corners are rounded, to follow the box's outline.
enum Position { kOnly = 0, kFirst = 1, kMiddle = 2, kLast = 3 };

// [position][entry style]
const char* const kButtonStyles[4][2] = {
    {"QPushButton{background: transparent;border-radius: 8px;color: #666666;}QPushButton::hover{background: "
     "#F9F9F9;}",
     "QPushButton{background: transparent;border-radius: 8px;border: 0px;color: #BA293B;}QPushButton::hover{"
     "background: #F9F9F9;}"},
    {"QPushButton{background: transparent;border-top-left-radius: 8px;border-top-right-radius: 8px;color: "
     "#666666;}QPushButton::hover{background: #F9F9F9;}",
     "QPushButton{background: transparent;border-top-left-radius: 8px;border-top-right-radius: 8px;border: "
     "0px;color: #BA293B;}QPushButton::hover{background: #F9F9F9;}"},
    // Without a border term Qt would draw a native bevel under this one.
    {"QPushButton{background: transparent;border: 0px;color: #666666;}QPushButton::hover{background: "
     "#F9F9F9;}",
     "QPushButton{background: transparent;border: 0px;color: #BA293B;}QPushButton::hover{background: "
     "#F9F9F9;}"},
    {"QPushButton{background: transparent;border-bottom-left-radius: 8px;border-bottom-right-radius: "
     "8px;color: "
     "#666666;}QPushButton::hover{background: #F9F9F9;}",
     "QPushButton{background: transparent;border-bottom-left-radius: 8px;border-bottom-right-radius: "
     "8px;border: 0px;color: #BA293B;}QPushButton::hover{background: #F9F9F9;}"},
};

}  // namespace

VLPopupMenu::VLPopupMenu(const QVector<QPair<QAction*, int>>& entries, QWidget* parent, bool popup)
    : BackdropWindow(parent)
{
    // These hints name no window type, so without Qt::Popup a menu that has a parent stays a child
    // widget.
    Qt::WindowFlags flags = Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint;
    if (popup) {
        flags |= Qt::Popup;
    }
    setWindowFlags(flags);

    button_layout_ = new QVBoxLayout;
    button_layout_->setContentsMargins(0, 0, 0, 0);
    button_layout_->setSpacing(0);
    connect(&button_group_, &QButtonGroup::idClicked, this, &VLPopupMenu::OnButtonClicked);

    const int count = entries.size();
    for (int i = 0; i < count; ++i) {
        int position = kMiddle;
        // The single entry is tested first because it is also entry 0 and needs all four corners
        // rounded. Three entries become kFirst, kMiddle, kLast; two become kFirst, kLast.
        if (count == 1) {
            position = kOnly;
        } else if (i == 0) {
            position = kFirst;
        } else if (i == count - 1) {
            position = kLast;
        }
        AddButton(entries.at(i).first, position, entries.at(i).second);
        if (i != count - 1) {
            auto* separator = new QWidget;
            separator->setFixedHeight(1);
            separator->setStyleSheet(QStringLiteral("background: #E5E5E5;"));
            button_layout_->addWidget(separator);
        }
    }

    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("button_widget"));
    box->setStyleSheet(QStringLiteral("#button_widget{border-radius: 8px;background: #FFFFFF;}"));
    // The buttons and separators had no parent until now; setting the layout makes them children
    // of the box.
    box->setLayout(button_layout_);
    auto* shadow = new QGraphicsDropShadowEffect(box);
    shadow->setOffset(0, 4);
    shadow->setBlurRadius(10);
    shadow->setColor(QColor(0, 0, 0, 51));
    box->setGraphicsEffect(shadow);

    auto* outer_layout = new QVBoxLayout(this);
    outer_layout->setSpacing(0);
    // Room for the shadow.
    outer_layout->setContentsMargins(5, 0, 5, 10);
    outer_layout->addWidget(box);
    // With three entries the box is 104 wide and 3 * 51 + 2 = 155 high, and the margins make the
    // menu 114 by 165.
    setFixedSize(outer_layout->sizeHint());
}

VLPopupMenu::~VLPopupMenu() = default;

void VLPopupMenu::AddButton(QAction* action, int position_style, int entry_style)
{
    action->setParent(this);
    actions_.append(action);
    // The text is taken once; changing the action's text later leaves the button as it is.
    auto* button = new QPushButton(action->text());
    button->setFixedSize(104, 51);
    QFont font(kUiFontFamily);
    font.setPixelSize(14);
    button->setFont(font);
    // The table has two columns, so any other entry style leaves the button without a sheet.
    if (entry_style == 0 || entry_style == 1) {
        button->setStyleSheet(QLatin1String(kButtonStyles[position_style][entry_style]));
    }
    // The action must be appended before this: the first id is then 0, whereas -1 would make the
    // group pick an id of its own.
    button_group_.addButton(button, actions_.size() - 1);
    button_layout_->addWidget(button);
}

// Triggers the action and does not itself hide the menu.
void VLPopupMenu::OnButtonClicked(int id)
{
    if (id >= 0 && id < actions_.size()) {
        actions_.at(id)->activate(QAction::Trigger);
    }
}
