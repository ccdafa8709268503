#pragma once

#include "model/VLAtMemberInfo.h"

#include <QCheckBox>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QVector>
#include <QWidget>

class ListForm;
class ListFormItemWidget;
class QNetworkReply;
class SearchBar;

// The panel in which the user picks the circle members to mention: the
// members the server names as mentionable (never the user), filtered by
// name, selected one by one or all shown at once. The answer goes out on
// the hub (SignalForwarder::ConfirmSelectAtMemberIdList) with the form that
// asked; the picker then empties itself for the next request.
class SelectAtMemberForm : public QWidget {
    Q_OBJECT

public:
    explicit SelectAtMemberForm(QWidget* parent = nullptr);
    ~SelectAtMemberForm() override;

    void ShowSelectAtMemberWidget(QWidget* widget, int group_id, QVector<int> at_member_id_list, bool at_all);

    SearchBar* search_bar() const { return search_bar_; }
    ListForm* member_list() const { return member_list_; }
    QCheckBox* select_all_box() { return &select_all_box_; }
    QPushButton* confirm_button() { return &confirm_button_; }
    QPushButton* close_button() { return &close_button_; }

signals:
    void CancelSelectAtMember();

public slots:
    void OnSearchBarTextChanged(QString text);
    void OnCloseFormButtonClicked();
    void OnConfirmSelectItem(ListFormItemWidget* target_widget);
    void OnCancelSelectItem(ListFormItemWidget* target_widget);
    void OnAtAllMemberButtonClicked();
    void OnConfirmAtMemberButtonClicked();
    void OnGetActivityAtList();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowAtMemberList(const QVector<VLAtMemberInfo>& members);
    void ApplySelectedState();
    void UpdateAllSelectedCheckBox();
    void SetAllItemsSelected(bool selected);
    QList<VLAtMemberInfo> GetSelectedAtMemberInfoList() const;
    void LogSelectedRows(bool with_count);
    void SetSelectAllBoxEnabled(bool enabled);
    void ResetForm();

    QWidget top_bar_;
    SearchBar* search_bar_ = nullptr;
    QPushButton close_button_;
    ListForm* member_list_ = nullptr;
    QWidget bottom_bar_;
    QCheckBox select_all_box_;
    QPushButton confirm_button_;
    bool at_all_ = false;
    int group_id_ = 0;
    // Guarded: a form deleted while the picker is open is answered as null.
    QPointer<QWidget> asking_widget_;
    QVector<VLAtMemberInfo> members_;
    QSet<int> selected_ids_;
    // The member request of the present opening; other replies are dropped.
    QPointer<QNetworkReply> at_list_reply_;
};
