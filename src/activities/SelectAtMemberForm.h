#pragma once

#include "model/VLAtMemberInfo.h"
#include "network/RequestTicket.h"
#include "widgets/memberpicker/MemberPickerForm.h"

#include <QList>
#include <QPointer>
#include <QVector>

// The panel in which the user picks the circle members to mention: the
// members the server names as mentionable (never the user), filtered by
// name, selected one by one or all shown at once. The answer goes out on
// the hub (SignalForwarder::ConfirmSelectAtMemberIdList) with the form that
// asked; the picker then empties itself for the next request.
class SelectAtMemberForm : public MemberPickerForm {
    Q_OBJECT

public:
    explicit SelectAtMemberForm(QWidget* parent = nullptr);
    ~SelectAtMemberForm() override;

    void ShowSelectAtMemberWidget(QWidget* widget, int group_id, QVector<int> at_member_id_list, bool at_all);

signals:
    void CancelSelectAtMember();

public slots:
    void OnCloseFormButtonClicked() override;
    void OnConfirmSelectMemberButtonClicked() override;
    void OnGetActivityAtList();

protected:
    void AdjustSelectedIds(const QSet<int>& all_ids) override;
    MemberPickerItemWidget* NewMemberRow(const VLGroupMember& member) override;

private:
    QList<VLAtMemberInfo> GetSelectedAtMemberInfoList() const;
    void Close();

    bool at_all_ = false;
    int group_id_ = 0;
    // Guarded: a form deleted while the picker is open is answered as null.
    QPointer<QWidget> asking_widget_;
    // The records of the members shown, in the server's order.
    QVector<VLAtMemberInfo> at_members_;
    // The member list of the present opening; other replies are dropped.
    LatestRequest at_list_request_;
};
