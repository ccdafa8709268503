#pragma once

#include "model/VLOrgMember.h"
#include "widgets/list/ListFormItemWidget.h"

class ElidedLabel;
class QLabel;

// A row of the member import's selection list: portrait and name, and the
// phone in blue while the person is chosen for import (when there is room
// for it). The organisation's current members use the plain look.
class MemberItemWidget : public ListFormItemWidget {
    Q_OBJECT

public:
    MemberItemWidget(const VLOrgMember& member, bool selected, QWidget* parent = nullptr);
    ~MemberItemWidget() override;

    void UpdateMember(const VLOrgMember& member);
    const VLOrgMember& member() const { return member_; }

    bool IsSelected() const override;
    void SetSelected(bool selected) override;
    bool IsDeselectable() override { return true; }
    bool IsMultiSelectable() override { return true; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowPortrait();
    void FitPhone();

    QLabel* portrait_label_ = nullptr;
    ElidedLabel* name_label_ = nullptr;
    QLabel* phone_label_ = nullptr;
    bool selected_ = false;
    VLOrgMember member_;
};
