#pragma once

#include "model/VLOrgMember.h"
#include "widgets/list/ListFormItemWidget.h"

#include <QColor>
#include <QPixmap>
#include <QString>

class QPainter;

// What both rows of the member import show of a person: the portrait, the
// name and the phone, in a 64-pixel row, and a newer copy of the person
// after the server's look-up. Subclasses place the name and the phone and
// draw the end of the row and the selection look.
//
// A sheet lists thousands of people, each in both lists, so a row is one
// widget that draws itself: labels of their own (each polished through the
// application's style sheet) made a sheet of 20 000 take minutes. The
// person's portrait is fetched when the row is first drawn in view.
class PersonRowWidget : public ListFormItemWidget {
    Q_OBJECT

public:
    // The look-up named the person: a newer name and, when it has one, portrait.
    void UpdateMember(const VLOrgMember& member);
    const VLOrgMember& member() const { return member_; }

    // The name as the row draws it, cut with "…" at the right to its room.
    QString ShownName() const;
    // The portrait the row draws: the person's once it came, else the default.
    QPixmap Portrait() const;
    // The colour of the name and the phone.
    QColor TextColour() const { return text_colour_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Name and phone colours: ordinary, chosen, and already a member.
    static const char* const kNormalColour;
    static const char* const kSelectedColour;
    static const char* const kDisabledColour;

protected:
    // The phone's column is at least `phone_width` wide, and wide enough for
    // an 11-digit number.
    PersonRowWidget(const VLOrgMember& member, int phone_width, QWidget* parent);

    void SetTextColour(const char* colour);
    int phone_width() const { return phone_width_; }

    // The room for the name at the row's width.
    virtual int NameRoom() const = 0;
    // Where the phone's column starts after a name drawn `name_width` wide;
    // negative when the phone is not drawn.
    virtual int PhoneLeft(int name_width) const = 0;
    // Draws what follows the phone's column, which ends at `phone_right`.
    virtual void PaintEnd(QPainter* painter, int phone_right) = 0;
    // The least width of the row's fixed parts.
    virtual int MinimumWidth() const = 0;

    void paintEvent(QPaintEvent* event) override;

    // The portrait, 24 pixels, then the name.
    static constexpr int kNameLeft = 64;

private:
    void ShowPortrait();

    VLOrgMember member_;
    QColor text_colour_;
    int phone_width_ = 0;
};
