#pragma once

#include "model/VLOrgMember.h"
#include "model/VLOrganization.h"

#include "widgets/MenuForm.h"

#include <QPointer>
#include <QVector>
#include <QWidget>

class ContentExceptionWidget;
class ListForm;
class ListFormCustomWidget;
class MemberManagementItemWidget;
class OrganizationInfoItemWidget;
class OrganizationSuspendWidget;
class QNetworkReply;

// The organisation page: one scrolling list of the header card, the column
// titles, a row per member (super administrators, administrators, ordinary
// members), "没有更多了" and a filler, with a compact header that fades in
// once the card has scrolled away. Members with rights open a member's menu
// to set or cancel an administrator or to remove the member; the headers
// search the members by name and open the editor, the import and the share
// form. The viewer's rights come from their own membership in the
// organisation shown, none without one.
class OrganizationViewForm : public QWidget {
    Q_OBJECT

public:
    explicit OrganizationViewForm(QWidget* parent = nullptr);
    ~OrganizationViewForm() override;

    void SetOrganization(const VLOrganization& organization) { organization_ = organization; }
    const VLOrganization& organization() const { return organization_; }
    // Reloads the page: the user's membership, then the member list.
    void GetMyOrgList();
    void ShowMemberList(const QVector<VLOrgMember>& members);
    void AdjustNeededWidgetSize();

    const VLOrgMember& own_membership() const { return own_membership_; }
    OrganizationInfoItemWidget* header_card() const { return org_info_item_widget_; }
    OrganizationSuspendWidget* compact_header() const { return org_suspend_widget_; }
    ListForm* member_list() const { return member_list_widget_; }
    MenuForm* member_menu() const { return member_menu_; }

public slots:
    void OnCheckOrgInfo();
    void OnImportMember();
    void OnScrollBarValueChanged(int current_value);
    void OnSearchTextChanged(QString text);
    void OnShowMemberMenu();
    void OnChangeMemberTypeButtonClicked();
    void OnRemoveMemberButtonClicked();
    void OnGetMyOrgListRequestFinished();
    void OnGetOrgMemberListRequestFinished();
    void OnSetOrgMemberTypeRequestFinished();
    void OnRemoveOrgMemberRequestFinished();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ConnectHeader(class OrgHeaderWidget* header);
    void ShowHeaders();
    void RemoveMemberRows();
    MemberManagementItemWidget* FindMemberRow(int member_id) const;

    ListForm* member_list_widget_ = nullptr;
    OrganizationInfoItemWidget* org_info_item_widget_ = nullptr;
    OrganizationSuspendWidget* org_suspend_widget_ = nullptr;
    ContentExceptionWidget* content_exception_widget_ = nullptr;
    ListFormCustomWidget* need_widget_ = nullptr;
    QPointer<MenuForm> member_menu_;
    VLOrganization organization_;
    QVector<VLOrgMember> all_members_;
    QVector<VLOrgMember> shown_members_;
    VLOrgMember own_membership_;
    VLOrgMember selected_member_;
    // The latest load; replies of earlier ones are left unread.
    QPointer<QNetworkReply> my_org_list_reply_;
    QPointer<QNetworkReply> member_list_reply_;
};
