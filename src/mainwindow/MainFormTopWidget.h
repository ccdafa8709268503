#pragma once

#include "model/VLFavo.h"
#include "model/VLOrgMember.h"
#include "model/VLOrganization.h"

#include <QString>
#include <QWidget>

class MainMenuFrom;
class QLabel;
class QPushButton;
class SearchBar;

// The 88-pixel band across the top of the main window, also the frameless
// window's caption: the current organisation (logo, name, version), the
// navigation centre (back or home button, search bar, refresh button) and the
// user's corner (notice button with its unread badge, portrait with the main
// menu, minimise and close). It decides whether the back button shows and
// what it leaves, whether the centre is usable (not during a live report or
// while a web page is shown) and how many unread notices the badge shows.
class MainFormTopWidget : public QWidget {
    Q_OBJECT

public:
    explicit MainFormTopWidget(QWidget* parent = nullptr);
    ~MainFormTopWidget() override;

    // The count in decimal below 100, three middle dots from 100, no badge at 0.
    void UpdateUnreadBadge(int count);

    QPushButton* reduce_push_button() const { return reduce_push_button_; }
    QPushButton* close_push_button() const { return close_push_button_; }
    QPushButton* refresh_push_button() const { return refresh_push_button_; }

public slots:
    void OnSearchBarTextChanged(const QString& text);
    void OnSearchBarFocusStateChanged(bool is_focused);
    void OnHomeButtonClicked();
    void OnReturnButtonClicked();
    void OnCountUnreadNoticeMessageSucceedSignal(int all_unread_count);
    void OnMessageButtonClicked();
    void OnGetOrgListActionTriggered();
    void OnCreateOrganizationActionTriggered();
    void OnLogoutActionTriggered();
    void OnLogoutRequestFinished();
    void OnReportBegin();
    void OnReportEnd();
    void ShowActivitySearchResults();
    void OnSelectFavo();
    void OnOpenWebLink();
    void OnIncreaseUnreadMessageCount(int message_count);
    void OnShowGroupSearchResultListForm();
    void OnHideGroupSearchResultListForm();
    void OnMessageFormStateChanged(bool is_visible);
    void OnShowMessageDetailForm();
    void OnHideMessageDetailForm();
    void OnShowCheckOrgInfoForm();
    void OnHideCheckOrgInfoForm();
    void OnShowCreateGroupForm();
    void OnHideCreateGroupForm();
    void OnShowImportMemberForm();
    void OnHideImportMemberForm();
    void OnUpdateOrgInfo(VLOrganization org);
    void OnSwitchCurrentOrganization(VLOrgMember member, VLOrganization organization);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLeftPart();
    void BuildCentrePart();
    void BuildRightPart();
    void ConnectSignalHub();
    void SetOrganizationName(const QString& name);
    // The centre usable again (after a web page or a live report): search,
    // refresh and, in an activity search, the back button.
    void EnableCentre();
    // A form the back button leads out of opened or closed (the slot's name
    // is its log line): the button shows unless the centre is disabled, and
    // hides unless the activity search keeps it.
    void ShowBackButtonFor(bool& shown, const char* slot_name);
    void HideBackButtonFor(bool& shown, const char* slot_name);
    void ClearSearchLineEdit();
    void ShowMainMenu();
    void HideMainMenu();
    bool IsPointerOver(const QWidget* widget) const;

    QWidget* left_widget_ = nullptr;
    QLabel* org_logo_label_ = nullptr;
    QLabel* org_name_label_ = nullptr;
    QWidget* center_widget_ = nullptr;
    QPushButton* return_push_button_ = nullptr;
    SearchBar* search_bar_ = nullptr;
    QPushButton* refresh_push_button_ = nullptr;
    QPushButton* home_push_button_ = nullptr;
    QPushButton* message_push_button_ = nullptr;
    QLabel* unread_badge_label_ = nullptr;
    QWidget* right_widget_ = nullptr;
    QWidget* user_widget_ = nullptr;
    QLabel* user_portrait_label_ = nullptr;
    QPushButton* drop_down_push_button_ = nullptr;
    MainMenuFrom* main_menu_ = nullptr;
    QPushButton* reduce_push_button_ = nullptr;
    QPushButton* close_push_button_ = nullptr;
    QString return_button_style_;
    QString home_button_style_;
    bool is_search_activity_mode_ = false;
    bool is_group_search_shown_ = false;
    int unread_count_ = 0;
    bool is_message_detail_shown_ = false;
    bool is_center_enabled_ = true;
    bool is_org_info_shown_ = false;
    bool is_create_group_shown_ = false;
    bool is_import_member_shown_ = false;
};
