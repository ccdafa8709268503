#pragma once

#include "model/VLFavoGroupDetail.h"
#include "model/VLGroupMemberEntry.h"
#include "network/RequestTicket.h"

#include <QPushButton>
#include <QVector>
#include <QWidget>

class ListForm;
class QLabel;
class SearchBar;

// The white card that lists a circle's members, with a name filter. The
// owner removes members from their rows; members ask for the invitation
// picker with "添加成员". The members of an organisation's main circle are
// managed with the organisation, so that card shows a hint instead.
class GroupMemberListForm : public QWidget {
    Q_OBJECT

public:
    explicit GroupMemberListForm(QWidget* parent = nullptr);
    ~GroupMemberListForm() override;

    void SetFavoGroupDetail(const VLFavoGroupDetail& detail);

    SearchBar* search_bar() const { return search_bar_; }
    ListForm* member_list() const { return list_; }
    QLabel* hint_label() const { return hint_label_; }
    QPushButton* add_button() const { return add_button_; }
    QPushButton* close_button() { return &close_button_; }
    const QVector<VLGroupMemberEntry>& members() const { return members_; }

signals:
    void CancelMemberManagement();
    void ShowSelectInviteMemberForm(QVector<VLGroupMember> user_list);

public slots:
    void OnSearchBarTextChanged(QString text);
    void OnCloseFormButtonClicked();
    void OnAddMemberButtonClicked();
    void OnGetGroupMemberListRequestFinished();
    void OnConfirmSelectInviteMemberList(QVector<int> invite_member_id_list);
    void OnInviteGroupMemberListRequestFinished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void LoadMemberList();
    void ShowMemberList(const QVector<VLGroupMemberEntry>& entries);
    void ClearMembers();
    void ClearSearchText();

    QWidget title_bar_;
    SearchBar* search_bar_ = nullptr;
    QPushButton close_button_;
    ListForm* list_ = nullptr;
    QWidget bottom_bar_;
    QLabel* hint_label_ = nullptr;
    QPushButton* add_button_ = nullptr;
    VLFavoGroupDetail favo_group_detail_;
    QVector<VLGroupMemberEntry> members_;
    // Only the newest load fills the list: an older one may be another circle's.
    LatestRequest member_list_request_;
};
