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

    // A chosen person's phone shows while the row has room for it beside
    // the name.
    bool ShowsPhone() const;

protected:
    // The room for the name is the row's width less 88 pixels, less the
    // phone's column while the phone shows; the phone stands at the right.
    int NameRoom() const override;
    int PhoneLeft(int name_width) const override;
    void PaintEnd(QPainter*, int) override {}
    int MinimumWidth() const override;

private:
    bool selected_ = false;
};
