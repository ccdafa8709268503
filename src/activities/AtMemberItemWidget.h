#pragma once

#include "model/VLAtMemberInfo.h"
#include "widgets/list/ListFormItemWidget.h"

class QCheckBox;
class QLabel;

// One member row of the mention picker: a check mark, the avatar and the
// name. A press toggles it; the list runs the multiple selection.
class AtMemberItemWidget : public ListFormItemWidget {
    Q_OBJECT

public:
    explicit AtMemberItemWidget(const VLAtMemberInfo& info, QWidget* parent = nullptr);
    ~AtMemberItemWidget() override;

    bool IsSelected() const override { return selected_; }
    void SetSelected(bool selected) override;
    bool IsDeselectable() override { return true; }
    bool IsMultiSelectable() override { return true; }

    const VLAtMemberInfo& member() const { return member_; }
    QLabel* name_label() const { return name_label_; }
    QCheckBox* check_box() const { return check_box_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QCheckBox* check_box_ = nullptr;
    QLabel* avatar_label_ = nullptr;
    QLabel* name_label_ = nullptr;
    bool selected_ = false;
    VLAtMemberInfo member_;
};
