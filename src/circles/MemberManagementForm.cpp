/*
 * Stacks two layers over the page and moves between them. The member list asks for the picker
 * together with the present members, and the picker's layer is then raised over the list. A
 * confirmed choice goes from the picker straight to the list form, which sends the invitation;
 * this class only shows and hides the layer.
 */
#include "circles/MemberManagementForm.h"

#include "circles/GroupMemberListForm.h"
#include "circles/SelectInviteMemberForm.h"

#include <QGraphicsDropShadowEffect>
#include <QVBoxLayout>

namespace {

// A layer over the whole page with its content centred.
QWidget* NewLayer(QWidget* page, QWidget* content, const char* name, const char* background)
{
    auto* layer = new QWidget(page);
    layer->setObjectName(QLatin1String(name));
    // A plain QWidget draws its style sheet background only with this attribute.
    layer->setAttribute(Qt::WA_StyledBackground);
    // The "#name" selector keeps the colour on the layer; without it the veil's colour would
    // spread to the card inside.
    layer->setStyleSheet(QLatin1Char('#') + QLatin1String(name) + QStringLiteral("{background-color:") +
                         QLatin1String(background) + QStringLiteral(";}"));
    auto* layout = new QVBoxLayout(layer);
    // The layout gives the content its parent, so the forms created without one are deleted with
    // their layer, and the layer with the page.
    layout->addWidget(content, 0, Qt::AlignCenter);
    return layer;
}

}  // namespace

MemberManagementForm::MemberManagementForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MemberManagementForm"));
    member_list_form_ = new GroupMemberListForm;
    connect(member_list_form_, &GroupMemberListForm::ShowSelectInviteMemberForm, this,
            &MemberManagementForm::OnShowSelectInviteMemberForm);
    member_list_container_ =
        NewLayer(this, member_list_form_, "member_list_container_", "rgba(0, 0, 0, 0.50)");

    select_invite_member_form_ = new SelectInviteMemberForm;
    connect(select_invite_member_form_, &SelectInviteMemberForm::HideSelectInviteMemberForm, this,
            &MemberManagementForm::OnHideSelectInviteMemberForm);
    connect(select_invite_member_form_, &SelectInviteMemberForm::ConfirmSelectInviteMemberList,
            member_list_form_, &GroupMemberListForm::OnConfirmSelectInviteMemberList);
    auto* shadow = new QGraphicsDropShadowEffect(select_invite_member_form_);
    shadow->setOffset(0, 20);
    shadow->setBlurRadius(90);
    shadow->setColor(QColor(0, 0, 0, 22));
    select_invite_member_form_->setGraphicsEffect(shadow);
    add_member_container_ =
        NewLayer(this, select_invite_member_form_, "add_member_container_", "rgba(0, 0, 0, 0)");
    // Without this the layer would appear together with the page. Even a clear layer takes the
    // mouse from the card beneath it.
    add_member_container_->hide();
}

MemberManagementForm::~MemberManagementForm() = default;

void MemberManagementForm::SetFavoGroupDetail(const VLFavoGroupDetail& detail)
{
    // Both forms keep their own copy, and they must be about the same circle: one lists its
    // members, the other picks people to invite.
    member_list_form_->SetFavoGroupDetail(detail);
    select_invite_member_form_->SetFavoGroupDetail(detail);
}

void MemberManagementForm::OnShowSelectInviteMemberForm(QVector<VLGroupMember> member_list)
{
    // The picker gets the present members before its layer is shown.
    select_invite_member_form_->SetGroupMemberList(member_list);
    add_member_container_->setFixedSize(size());
    add_member_container_->show();
    add_member_container_->raise();
}

void MemberManagementForm::OnHideSelectInviteMemberForm()
{
    add_member_container_->hide();
}

void MemberManagementForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The layers are in no layout of the page, so their size has to follow it by hand.
    member_list_container_->setFixedSize(size());
    add_member_container_->setFixedSize(size());
}
