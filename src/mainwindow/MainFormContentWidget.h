#pragma once

#include "model/VLFavo.h"
#include "model/VLGroupMessagePair.h"
#include "model/VLNoticeMessage.h"
#include "model/VLOrgMember.h"
#include "model/VLOrganization.h"
#include "widgets/OnDemand.h"

#include <QList>
#include <QMap>
#include <QVector>
#include <QWidget>

class CheckOrgInfoForm;
class CreateGroupForm;
class FavoGroupItemWidget;
class GroupContentForm;
class GroupHeaderWidget;
class ImportMemberForm;
class GroupMessageNoticeWidget;
class ListForm;
class ListFormItemWidget;
class MessageDetailForm;
class MessageForm;
class OrganizationViewForm;
class QLabel;
class QPushButton;
class SearchGroupResultListForm;

// Everything of the main window below the top bar. On the left a 400-pixel
// panel with the tabs "机构圈" (circles of the user's organisations, under a
// header per organisation, the current one first) and "非机构圈" (the other
// followed circles); on the right the page of the selected circle or, in its
// place, the organisation panel. The lists are built only from the replies
// cached in the settings group "org_group_list", so at start the previous
// lists appear at once and an unchanged reply causes no rebuild. Each circle
// keeps an unread count, stored in the local message store, shown as the
// row's badge and the tab's dot; a circle with new activities moves to the
// top of its section.
//
// Over the middle column lie the create-circle form, the circle search
// results, the organisation information and the member import. The notice
// list panel, the notice detail panel over the circle page and the
// organisation page are the content area's own. The organisation page and
// the forms over the middle column are built when first opened.
class MainFormContentWidget : public QWidget {
    Q_OBJECT

public:
    explicit MainFormContentWidget(QWidget* parent = nullptr);
    ~MainFormContentWidget() override;

    void GetMyOrgList();
    void GetMyFavoList();
    // Rebuilds both lists from the reply cache.
    void UpdateGroupList();
    // Makes the row of that circle current (organisation list first).
    void SelectGroupItem(int group_id);
    void MoveGroupItemToTop(int group_id);
    void ResetGroupItemMessageNotice(ListFormItemWidget* item);

    // Every followed circle the lists hold: each organisation's in order,
    // then the others.
    QVector<VLFavo> GetAllFavoList() const;

    // The circle page, the circle it shows and its new-activity banner.
    GroupContentForm* group_content_form() const { return group_content_form_; }
    const VLFavo& OpenFavo() const;
    GroupMessageNoticeWidget* group_message_notice_widget() const;
    // Built when first asked for.
    CreateGroupForm* create_group_form() { return create_group_form_.get(); }
    SearchGroupResultListForm* search_group_result_list_form()
    {
        return search_group_result_list_form_.get();
    }
    MessageDetailForm* message_detail_form() const { return message_detail_form_; }

signals:
    // Asks the circle page to reload its feed.
    void RefreshActivity();
    void OrganizationViewFormShown(VLOrganization organization);
    void CompleteConstruction();

public slots:
    void OnRefreshButtonClicked();
    void OnRefreshActivityListSucceed();
    void OnGetMyOrgListRequestFinished();
    void OnGetMyFavoListRequestFinished();
    void OnGroupListCurrentRowChanged(int row);
    void OnNormalGroupListCurrentRowChanged(int row);
    void OnGroupListWidgetScroll();
    void OnCreateGroupSuccess(int group_id);
    void OnQuitGroupSuccess(int favo_id);
    void OnSelectFavo(VLFavo favo);
    void OnCurrentGroupInfoUpdated(VLFavo favo, VLFavoGroupDetail favo_group_detail);
    void OnReceiveGroupMessages(QVector<VLGroupMessagePair> pairs);
    void ShowActivitySearchResults();
    void QuitSearchActivityMode();
    void OnMessageButtonClicked();
    void OnSendMessageFormScrollValue(int scroll_value);
    void OnShowMessageDetailForm(QVector<VLNoticeMessage> notice_message_vector,
                                 VLNoticeMessage notice_message);
    void OnHideMessageDetailForm();
    void OnAfterHideMessageDetailForm();
    void OnShowOrganizationViewForm(VLOrganization organization);
    void OnCreateGroupClicked(bool is_org_group, VLOrganization organization);
    void OnHideCreateGroupForm();
    void OnAfterHideCreateGroupForm();
    void OnShowGroupSearchResultListForm(QVector<VLFavo> search_results, QString search_text);
    void OnHideGroupSearchResultListForm();
    void OnShowCheckOrgInfoForm(VLOrganization organization);
    void OnHideCheckOrgInfoForm();
    void OnShowImportMemberForm(VLOrganization organization);
    void OnHideImportMemberForm();
    void OnUpdateOrgInfo(VLOrganization org);
    void OnSwitchCurrentOrganization(VLOrgMember member, VLOrganization organization);
    void UpdateOrgUnreadDot(int count);
    void UpdateNormalUnreadDot(int count);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void InitGroupListWidget();
    void InitOrgManagementWidget();
    // The organisation panel with its page, laid out beside the circle page.
    OrganizationViewForm* NewOrganizationPanel();
    CreateGroupForm* NewCreateGroupForm();
    // A new form over the middle column, hidden and placed there.
    template <typename Form>
    Form* NewMiddleColumnForm();
    void ConnectSignalHub();
    void SelectTab(bool organization_tab);
    // The place of the circle page: opens the followed circle on it.
    void LoadFavoContent(const VLFavo& favo);
    void QuitPageSearchActivityMode();
    // A filled row of the circle, made in the list's widget (joining the
    // list's layout then moves nothing).
    FavoGroupItemWidget* NewFavoRow(ListForm* list, const VLFavo& favo);
    GroupHeaderWidget* NewHeaderRow(ListForm* list, bool is_org_group, const VLOrganization& organization);
    // The first circle row of the lists whose entry passes the test, with its list.
    template <typename Match>
    FavoGroupItemWidget* FindFavoRow(Match match, ListForm** list) const;
    void UpdateUnreadDot(ListForm* list, QLabel* dot, int count);
    // What a new current row of one circle list opens; `other` is the other
    // list, whose selection it clears.
    void OpenCurrentRow(ListForm* list, ListForm* other, int row);
    void ShowCirclePage(bool circle_page);
    // The create-circle form and the search results cover the feed's column.
    void PlaceMiddleColumnForms();
    void PlaceMiddleColumnForm(QWidget* form);
    // Loads the organisation page with that organisation.
    void LoadOrganizationView(const VLOrganization& organization);

    QWidget* group_list_widget_ = nullptr;
    QVector<VLOrganization> all_org_list_;
    QVector<QVector<VLFavo>> all_org_favo_group_list_;
    QVector<VLFavo> normal_group_favo_list_;
    ListForm* org_group_list_form_ = nullptr;
    ListForm* normal_group_list_form_ = nullptr;
    QList<GroupHeaderWidget*> org_group_header_widget_list_;
    GroupHeaderWidget* current_org_header_widget_ = nullptr;
    GroupHeaderWidget* normal_group_header_widget_ = nullptr;
    QPushButton* org_group_tab_button_ = nullptr;
    QPushButton* normal_group_tab_button_ = nullptr;
    GroupContentForm* group_content_form_ = nullptr;
    OnDemand<SearchGroupResultListForm> search_group_result_list_form_{
        [this] { return NewMiddleColumnForm<SearchGroupResultListForm>(); }};
    OnDemand<CreateGroupForm> create_group_form_{[this] { return NewCreateGroupForm(); }};
    // Made with the organisation page.
    QWidget* org_management_content_widget_ = nullptr;
    OnDemand<OrganizationViewForm> organization_view_form_{[this] { return NewOrganizationPanel(); }};
    MessageForm* message_form_ = nullptr;
    MessageDetailForm* message_detail_form_ = nullptr;
    OnDemand<CheckOrgInfoForm> check_org_info_form_{
        [this] { return NewMiddleColumnForm<CheckOrgInfoForm>(); }};
    OnDemand<ImportMemberForm> import_member_form_{
        [this] { return NewMiddleColumnForm<ImportMemberForm>(); }};
    QMap<int, int> group_message_count_map_;
    QLabel* org_group_unread_dot_ = nullptr;
    QLabel* normal_group_unread_dot_ = nullptr;
    bool is_receiving_group_messages_ = false;
    bool is_message_detail_form_shown_ = false;
    bool is_search_activity_mode_ = false;
    bool is_org_view_form_shown_ = false;
    bool select_next_after_header_ = false;
    int select_group_id_ = 0;
    // The organisation-list reply of this round differed from the cache, so
    // the lists are rebuilt even when the circle-list reply did not change.
    bool org_list_changed_ = false;
    // Start-up's freed heap goes back once the circle lists have been drawn.
    bool lists_trim_asked_ = false;
};
