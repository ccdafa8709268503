#pragma once

#include "model/VLOrgMember.h"
#include "widgets/list/ListFormItemWidget.h"

class ElidedLabel;
class QCheckBox;
class QLabel;

// A checkable row of the member import list: portrait, name, phone and a
// check box; a person who already belongs to the organisation gets a grey
// dot instead and cannot be checked.
class ImportMemberItemWidget : public ListFormItemWidget {
    Q_OBJECT

public:
    ImportMemberItemWidget(const VLOrgMember& member, bool enabled, bool selected, QWidget* parent = nullptr);
    ~ImportMemberItemWidget() override;

    // The server's look-up named the person: a newer name and portrait.
    void UpdateMember(const VLOrgMember& member);
    const VLOrgMember& member() const { return member_; }
    bool IsEnabled() const { return enabled_; }

    bool IsSelected() const override { return selected_; }
    void SetSelected(bool selected) override;
    bool IsDeselectable() override { return true; }
    bool IsMultiSelectable() override { return true; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowPortrait();

    QLabel* portrait_label_ = nullptr;
    ElidedLabel* name_label_ = nullptr;
    QLabel* phone_label_ = nullptr;
    QCheckBox* check_box_ = nullptr;
    QLabel* disabled_label_ = nullptr;
    VLOrgMember member_;
    bool enabled_ = true;
    bool selected_ = false;
};
