#pragma once

#include "model/VLFavoGroupDetail.h"

#include <QCheckBox>
#include <QMargins>
#include <QPushButton>
#include <QSet>
#include <QSize>
#include <QString>
#include <QVector>
#include <QWidget>

class ListForm;
class ListFormItemWidget;
class MemberPickerItemWidget;
class SearchBar;

// The panel in which the user picks people of a circle: a name filter, one
// ticked or unticked row per person, a select-all box that acts on the rows
// shown and a confirm button. The choice (a set of user ids) survives the
// filter: rows that the filter hides keep their state. The pickers of
// mentions and of invitations are made of it; each says where its people come
// from and what confirming and closing do.
class MemberPickerForm : public QWidget {
    Q_OBJECT

public:
    // How a picker looks where the pickers differ.
    struct Looks {
        QString object_name;
        QSize size;
        QMargins margins;
        // The top and bottom bars are 578 wide; otherwise they take the
        // layout's width.
        bool fixed_bars = true;
        // The close button shows "取消" instead of the close icon.
        bool text_close_button = false;
        // The line logged when the select-all box is clicked.
        QString select_all_log;
    };

    ~MemberPickerForm() override;

    SearchBar* search_bar() const { return search_bar_; }
    ListForm* member_list() const { return member_list_; }
    QCheckBox* select_all_box() { return &select_all_box_; }
    QPushButton* confirm_button() { return &confirm_button_; }
    QPushButton* close_button() { return &close_button_; }
    const QSet<int>& selected_ids() const { return selected_ids_; }
    const QVector<VLGroupMember>& members() const { return members_; }

public slots:
    void OnSearchBarTextChanged(QString text);
    void OnConfirmSelectItem(ListFormItemWidget* target_widget);
    void OnCancelSelectItem(ListFormItemWidget* target_widget);
    void OnSelectAllButtonClicked();
    virtual void OnCloseFormButtonClicked() = 0;
    virtual void OnConfirmSelectMemberButtonClicked() = 0;

protected:
    MemberPickerForm(const Looks& looks, QWidget* parent);

    void paintEvent(QPaintEvent* event) override;

    // One row per person, in order; the rows show the choice.
    void ShowMemberList(const QVector<VLGroupMember>& people);
    // Drops chosen ids of people who are not listed and ticks the rows chosen.
    void ApplySelectedState();
    void UpdateAllSelectedCheckBox();
    // Ticks or unticks the rows shown, and only those.
    void SetAllItemsSelected(bool selected);
    // Empties the picker for its next use.
    void ResetForm();
    // Clears the filter; the full list shows again.
    void ClearSearchText();
    // A picker may widen the choice before it is shown (all members).
    virtual void AdjustSelectedIds(const QSet<int>& all_ids) { Q_UNUSED(all_ids) }
    // The row of one person.
    virtual MemberPickerItemWidget* NewMemberRow(const VLGroupMember& member);

    QVector<VLGroupMember> members_;
    QSet<int> selected_ids_;

private:
    void LogSelectedRows(bool with_count) const;
    void SetSelectAllEnabled(bool enabled);

    QWidget top_bar_;
    SearchBar* search_bar_ = nullptr;
    QPushButton close_button_;
    ListForm* member_list_ = nullptr;
    QWidget bottom_bar_;
    QCheckBox select_all_box_;
    QPushButton confirm_button_;
    QString select_all_log_;
};
