/*
 * Shows one line of a member table, either a member with a menu button or the column titles. Both
 * constructors pass through BuildRow, which makes the labels and an empty menu area; only the
 * member constructor then puts a button there. The row's number and title flag decide its resting
 * colour, which the mouse handlers replace and restore. The viewer's and the member's types
 * together decide whether the button shows, and a click on it leaves as the signal ShowMemberMenu.
 */
#include "organization/MemberManagementItemWidget.h"

#include "common/constants/ResourcePaths.h"
#include "model/OrgMemberRules.h"
#include "organization/OrgFormLooks.h"
#include "widgets/ElidedLabel.h"
#include "widgets/StyledBackground.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

QString LabelStyle(const QString& size, const QString& colour)
{
    return org_form::FontSheet(QStringLiteral(";font-size: ") + size + QStringLiteral("px;color: ") + colour +
                               QStringLiteral(";"));
}

}  // namespace

MemberManagementItemWidget::MemberManagementItemWidget(const VLOrgMember& member, int row_number,
                                                       int viewer_type, QWidget* parent)
    : ListFormItemWidget(parent), member_(member), row_number_(row_number), viewer_type_(viewer_type)
{
    // BuildRow has to come first: it creates role_label_ and menu_widget_, which the lines below
    // use.
    BuildRow(member.phone, member.name, org_members::RoleText(member.type),
             LabelStyle(QStringLiteral("18"), QStringLiteral("#333333")));
    // Replaces the #333333 that BuildRow gave all three labels, so that only the role is
    // blue-grey.
    role_label_->setStyleSheet(LabelStyle(QStringLiteral("18"), QStringLiteral("#738DBA")));

    show_menu_button_ = new QPushButton(menu_widget_);
    show_menu_button_->setObjectName(QStringLiteral("show_menu_button_"));
    show_menu_button_->setFixedSize(24, 24);
    show_menu_button_->setCursor(Qt::PointingHandCursor);
    show_menu_button_->setStyleSheet(QStringLiteral("border: 0px;background:transparent;border-image:url(") +
                                     kImgShowMenu + QStringLiteral(");"));
    show_menu_button_->hide();
    auto* menu_layout = new QHBoxLayout(menu_widget_);
    menu_layout->setContentsMargins(0, 0, 0, 0);
    menu_layout->setSpacing(0);
    menu_layout->addWidget(show_menu_button_);
    menu_layout->addStretch();
    connect(show_menu_button_, &QPushButton::clicked, this,
            &MemberManagementItemWidget::OnShowMenuButtonClicked);
    // Needs the button to exist, as UpdateMenuButton does not test the pointer.
    UpdateMenuButton();
}

MemberManagementItemWidget::MemberManagementItemWidget(int title_flag, QWidget* parent)
    : ListFormItemWidget(parent), title_flag_(title_flag)
{
    // The title row gets no menu button, so show_menu_button_ stays null and menu_button() returns
    // null for it.
    BuildRow(QStringLiteral("手机"), QStringLiteral("姓名"), QStringLiteral("权限"),
             LabelStyle(QStringLiteral("16"), QStringLiteral("#999999")));
}

void MemberManagementItemWidget::BuildRow(const QString& phone, const QString& name, const QString& role,
                                          const QString& label_style)
{
    setFixedHeight(56);
    // The name must match the selector in the row's sheets, here and in enterEvent; with another
    // name no background would apply. The selector also keeps the background off the child labels.
    setObjectName(QStringLiteral("MemberManagementItemWidget"));
    // RowStyle reads title_flag_ and row_number_, which the constructors' initialisers have
    // already set.
    setStyleSheet(RowStyle());

    phone_label_ = new QLabel(this);
    phone_label_->setObjectName(QStringLiteral("phone_label_"));
    phone_label_->setTextFormat(Qt::PlainText);
    phone_label_->setMinimumWidth(phone_min_width_);
    phone_label_->setText(phone);
    phone_label_->setStyleSheet(label_style);
    name_label_ = new ElidedLabel(this);
    name_label_->setObjectName(QStringLiteral("name_label_"));
    // The name keeps a little room before the role column.
    name_label_->setContentsMargins(0, 0, 20, 0);
    name_label_->setStyleSheet(label_style);
    name_label_->SetFullText(name);
    role_label_ = new QLabel(this);
    role_label_->setObjectName(QStringLiteral("role_label_"));
    role_label_->setFixedWidth(role_width_);
    role_label_->setText(role);
    role_label_->setStyleSheet(label_style);
    menu_widget_ = new QWidget(this);
    menu_widget_->setMinimumWidth(50);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(64);
    // The role column is fixed at 110 pixels. The width beyond that and the 64-pixel indent is
    // shared 1:3:1 among phone, name and menu, subject to their minimum widths, so titles and
    // members line up in rows of equal width.
    layout->addWidget(phone_label_, 1);
    layout->addWidget(name_label_, 3);
    layout->addWidget(role_label_, 0);
    layout->addWidget(menu_widget_, 1);
}

QString MemberManagementItemWidget::RowStyle() const
{
    // Numbers 0, 2 and 4 are grey, 1 and 3 white; the title row is grey whatever its number.
    const bool grey = title_flag_ == 1 || row_number_ % 2 == 0;
    return grey ? QStringLiteral("#MemberManagementItemWidget{background: #F5F5F5;}")
                : QStringLiteral("#MemberManagementItemWidget{background: #FFFFFF;}");
}

void MemberManagementItemWidget::UpdateMenuButton()
{
    show_menu_button_->setVisible(org_members::CanManage(viewer_type_, member_.type));
}

void MemberManagementItemWidget::SetType(int type)
{
    // Stored before the button is updated, because UpdateMenuButton reads member_.type.
    member_.type = type;
    if (show_menu_button_) {
        UpdateMenuButton();
    }
    role_label_->setText(org_members::RoleText(type));
}

void MemberManagementItemWidget::OnShowMenuButtonClicked()
{
    emit ShowMemberMenu();
}

void MemberManagementItemWidget::enterEvent(QEvent* event)
{
    // The title row does not react to the mouse.
    if (title_flag_ != 1) {
        setStyleSheet(QStringLiteral("#MemberManagementItemWidget{background: #E5E5E5;}"));
    }
    ListFormItemWidget::enterEvent(event);
}

void MemberManagementItemWidget::leaveEvent(QEvent* event)
{
    if (title_flag_ != 1) {
        // Computes the colour again from the row number, so nothing has to be remembered when the
        // mouse enters.
        setStyleSheet(RowStyle());
    }
    ListFormItemWidget::leaveEvent(event);
}

void MemberManagementItemWidget::paintEvent(QPaintEvent*)
{
    PaintStyledBackground(this);
}
