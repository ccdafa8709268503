#pragma once

#include "organization/PersonRowWidget.h"

// A checkable row of the member import list: portrait, name, phone and a
// check box; a person who already belongs to the organisation gets a grey
// dot instead and cannot be checked.
class ImportMemberItemWidget : public PersonRowWidget {
    Q_OBJECT

public:
    ImportMemberItemWidget(const VLOrgMember& member, bool enabled, bool selected, QWidget* parent = nullptr);

    bool IsEnabled() const { return enabled_; }

    bool IsSelected() const override { return selected_; }
    void SetSelected(bool selected) override;
    bool IsDeselectable() override { return true; }
    bool IsMultiSelectable() override { return true; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

    // The name's room is the row's width less the phone's column less 110
    // pixels; the phone stands in a column at the right, moved right when a
    // narrow row's name needs it.
    int NameRoom() const override;
    int PhoneLeft(int name_width) const override;
    // The check box, or for a current member the grey dot.
    void PaintEnd(QPainter* painter, int phone_right) override;
    int MinimumWidth() const override;

private:
    bool enabled_ = true;
    bool selected_ = false;
};
