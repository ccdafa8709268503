#pragma once

#include "organization/PersonRowWidget.h"

class QCheckBox;
class QLabel;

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

private:
    QCheckBox* check_box_ = nullptr;
    QLabel* disabled_label_ = nullptr;
    bool enabled_ = true;
    bool selected_ = false;
};
