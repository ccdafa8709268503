#pragma once

#include "model/VLOrgMember.h"
#include "widgets/list/ListFormItemWidget.h"

#include <QString>

class ElidedLabel;
class QHBoxLayout;
class QLabel;

// What both rows of the member import show of a person: the portrait, the
// name and the phone, in a 64-pixel row, and a newer copy of the person
// after the server's look-up. Subclasses add the end of the row and the
// selection look.
class PersonRowWidget : public ListFormItemWidget {
    Q_OBJECT

public:
    // The look-up named the person: a newer name and, when it has one, portrait.
    void UpdateMember(const VLOrgMember& member);
    const VLOrgMember& member() const { return member_; }

    // Name and phone colours: ordinary, chosen, and already a member.
    static const char* const kNormalColour;
    static const char* const kSelectedColour;
    static const char* const kDisabledColour;

protected:
    // The phone label is at least `phone_width` wide, and wide enough for
    // an 11-digit number.
    PersonRowWidget(const VLOrgMember& member, int phone_width, QWidget* parent);

    void SetTextColour(const char* colour);
    void paintEvent(QPaintEvent* event) override;

    QLabel* portrait_label_ = nullptr;
    ElidedLabel* name_label_ = nullptr;
    QLabel* phone_label_ = nullptr;
    VLOrgMember member_;
    // The portrait, 24 pixels, the name, 8 pixels, the phone and a stretch;
    // the subclass adds what follows.
    QHBoxLayout* row_layout_ = nullptr;

private:
    void ShowPortrait();
};
