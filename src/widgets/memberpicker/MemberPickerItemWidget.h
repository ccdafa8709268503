#pragma once

#include "model/VLFavoGroupDetail.h"
#include "widgets/list/ListFormItemWidget.h"

class QCheckBox;
class QLabel;

// One person of a member picker: a check mark, the avatar and the name. A
// press ticks or unticks the row; the list keeps several ticked rows.
class MemberPickerItemWidget : public ListFormItemWidget {
    Q_OBJECT

public:
    explicit MemberPickerItemWidget(const VLGroupMember& member, QWidget* parent = nullptr);
    ~MemberPickerItemWidget() override;

    bool IsSelected() const override { return selected_; }
    void SetSelected(bool selected) override;
    bool IsDeselectable() override { return true; }
    bool IsMultiSelectable() override { return true; }

    const VLGroupMember& member() const { return member_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QCheckBox* check_box_ = nullptr;
    QLabel* avatar_label_ = nullptr;
    QLabel* name_label_ = nullptr;
    bool selected_ = false;
    VLGroupMember member_;
};
