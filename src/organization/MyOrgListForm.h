#pragma once

#include "model/VLOrgMember.h"
#include "model/VLOrganization.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

class ListForm;
class QLabel;
class QNetworkReply;
class QPushButton;

// The overlay "我的机构": every organisation the user belongs to, the current
// one first with the tag "主机构". "设置为主机构" makes the chosen one current:
// the saved session takes it with the user's membership there, the server is
// told the time of access, and SignalForwarder::SwitchCurrentOrganization
// lets the main window rebuild its lists. Every showing reloads the list,
// every hiding empties it.
class MyOrgListForm : public QWidget {
    Q_OBJECT

public:
    explicit MyOrgListForm(QWidget* parent = nullptr);

    void GetMyOrgList();

public slots:
    void OnCloseFormButtonClicked();
    void OnSwitchOrgButtonClicked();
    void OnGetMyOrgListRequestFinished();
    void OnUpdateOrgMemberLastAccessRequestFinished();
    void OnCurrentRowChanged(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void AddRow(const VLOrganization& organization, bool main);

    QPushButton* close_button_ = nullptr;
    ListForm* org_list_form_ = nullptr;
    QPushButton* switch_button_ = nullptr;
    // Organisation id to the user's membership in it.
    QMap<int, VLOrgMember> org_member_map_;
    QPointer<QNetworkReply> list_reply_;
};
