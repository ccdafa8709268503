#pragma once

#include "organization/PersonRowWidget.h"

// A row of the member import's selection list: portrait and name, and the
// phone in blue while the person is chosen for import (when there is room
// for it). The organisation's current members use the plain look.
class MemberItemWidget : public PersonRowWidget {
    Q_OBJECT

public:
    MemberItemWidget(const VLOrgMember& member, bool selected, QWidget* parent = nullptr);

    bool IsSelected() const override;
    void SetSelected(bool selected) override;
    bool IsDeselectable() override { return true; }
    bool IsMultiSelectable() override { return true; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitPhone();

    bool selected_ = false;
};
