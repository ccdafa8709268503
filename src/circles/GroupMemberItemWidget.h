#pragma once

#include "model/VLGroupMemberEntry.h"
#include "widgets/list/ListFormItemWidget.h"

class QLabel;
class QPushButton;

// One member of a circle's member list: portrait and name in the circle and,
// on rows the user may remove, a red "移除" that asks, removes the member on
// the server and then drops the row.
class GroupMemberItemWidget : public ListFormItemWidget {
    Q_OBJECT

public:
    GroupMemberItemWidget(const VLGroupMemberEntry& entry, bool removable, QWidget* parent = nullptr);
    ~GroupMemberItemWidget() override;

    bool IsSelected() const override { return false; }
    void SetSelected(bool) override {}
    bool IsDeselectable() override { return true; }
    bool IsMultiSelectable() override { return false; }

    const VLGroupMemberEntry& entry() const { return entry_; }
    // Null on rows that cannot be removed.
    QPushButton* remove_button() const { return remove_button_; }

public slots:
    void OnRemoveMemberButtonClicked();
    void OnRemoveMemberFinished();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* portrait_label_ = nullptr;
    QLabel* name_label_ = nullptr;
    QPushButton* remove_button_ = nullptr;
    VLGroupMemberEntry entry_;
    bool removable_ = false;
};
