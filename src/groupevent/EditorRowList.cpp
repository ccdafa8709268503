/*
 * Keeps growable columns of input rows in step with the height of the panel around them. AddRow
 * grows the panel, lets the subclass fill the row through BuildRow, wires its signals and stores
 * it; a click on a remove button goes through RemoveRow to TakeRow, which undoes this. The
 * identity list and the item list differ in their BuildRow and pitch.
 */
#include "EditorRowList.h"

#include "GroupEventStyles.h"
#include "LineEditWithId.h"

#include <QDoubleValidator>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A pitch is the row's fixed height plus 10 px for the gap: 35 + 10 here, 40 + 10 for items.
// Change it together with the height set in BuildRow.
constexpr int kIdentityRowPitch = 45;
constexpr int kItemRowPitch = 50;
// The identity row's remove button: right of the early-bird price, or where
// that column would be while it is hidden (a new row) or beside the price (a
// row whose column was hidden later).
constexpr int kRemoveBesideEarlyBird = 348;
constexpr int kRemoveOfNewRowWithoutEarlyBird = 240;
constexpr int kRemoveWithoutEarlyBird = 230;

// A negative amount shrinks the panel, which is how TakeRow gives the height back.
void GrowPanel(QWidget* panel, int by)
{
    panel->resize(panel->width(), panel->height() + by);
}

}  // namespace

EditorRowList::EditorRowList(QVBoxLayout* rows_layout, QWidget* panel, int pitch, QObject* parent)
    : QObject(parent), rows_layout_(rows_layout), panel_(panel), pitch_(pitch)
{
}

LineEditWithId* EditorRowList::edit(int row, int column) const
{
    return rows_.at(row).edits.at(column);
}

// BuildRow has to append at least one edit, because the first one receives the focus. The returned
// reference points into rows_ and holds until the next row is added or removed.
const EditorRowList::Row& EditorRowList::AddRow(bool removable)
{
    GrowPanel(panel_, pitch_);
    Row row;
    row.widget = new QWidget();
    rows_layout_->addWidget(row.widget);
    BuildRow(&row, removable);
    // textEdited reports typing but not setText, so filling a row from code does not emit
    // Modified.
    for (LineEditWithId* edit : qAsConst(row.edits))
        connect(edit, &QLineEdit::textEdited, this, &EditorRowList::Modified);
    if (row.remove_button) {
        // The lambda keeps the widget, not the index, since removing an earlier row shifts the
        // indexes of those behind it.
        QWidget* widget = row.widget;
        connect(row.remove_button, &QPushButton::clicked, this, [this, widget]() {
            emit Modified();
            RemoveRow(widget);
        });
    }
    // Shown now, not when the layout gets round to it.
    row.widget->show();
    rows_.append(row);
    row.edits.first()->setFocus(Qt::OtherFocusReason);
    return rows_.last();
}

void EditorRowList::Clear()
{
    while (!rows_.isEmpty())
        TakeRow(rows_.size() - 1);
}

void EditorRowList::RemoveRow(QWidget* widget)
{
    for (int index = 0; index < rows_.size(); ++index) {
        if (rows_.at(index).widget == widget) {
            TakeRow(index);
            return;
        }
    }
}

void EditorRowList::TakeRow(int index)
{
    QWidget* widget = rows_.at(index).widget;
    rows_.remove(index);
    rows_layout_->removeWidget(widget);
    widget->hide();
    widget->setParent(nullptr);
    // The removal can come from a click on a button inside this very widget, so the deletion waits
    // until control is back in the event loop.
    widget->deleteLater();
    GrowPanel(panel_, -pitch_);
}

LineEditWithId* EditorRowList::NewEdit(Row* row)
{
    auto* edit = new LineEditWithId(row->widget);
    edit->setStyleSheet(kEventNormalFieldStyle);
    row->edits.append(edit);
    return edit;
}

QPushButton* EditorRowList::NewRemoveButton(Row* row, int height)
{
    auto* button = new QPushButton(row->widget);
    button->setObjectName(QStringLiteral("row_remove_button_"));
    button->setIcon(QIcon(kImgEventMinus));
    button->setIconSize(QSize(19, 19));
    button->setFixedSize(27, height);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("border:0px;"));
    button->setCursor(Qt::PointingHandCursor);
    row->remove_button = button;
    return button;
}

IdentityRowList::IdentityRowList(QVBoxLayout* rows_layout, QWidget* panel, QDoubleValidator* price_validator,
                                 QObject* parent)
    : EditorRowList(rows_layout, panel, kIdentityRowPitch, parent), price_validator_(price_validator)
{
}

void IdentityRowList::BuildRow(Row* row, bool removable)
{
    row->widget->setFixedSize(375, 35);
    const char* names[] = {"identity_name_edit_", "identity_price_edit_", "identity_discount_price_edit_"};
    for (int column = 0; column < 3; ++column) {
        LineEditWithId* edit = NewEdit(row);
        edit->setObjectName(QLatin1String(names[column]));
        // The columns start at 0, 120 and 240, the same positions as the form's header labels.
        edit->setGeometry(column * 120, 0, 100, 35);
        edit->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        if (column > 0)
            edit->setValidator(price_validator_);
    }
    row->edits.at(2)->setVisible(early_bird_shown_);
    if (removable) {
        QPushButton* button = NewRemoveButton(row, 35);
        button->move(early_bird_shown_ ? kRemoveBesideEarlyBird : kRemoveOfNewRowWithoutEarlyBird, 0);
    }
}

void IdentityRowList::SetEarlyBirdShown(bool shown)
{
    early_bird_shown_ = shown;
    for (const Row& row : qAsConst(rows())) {
        row.edits.at(2)->setVisible(shown);
        if (row.remove_button)
            row.remove_button->move(shown ? kRemoveBesideEarlyBird : kRemoveWithoutEarlyBird, 0);
    }
}

ItemRowList::ItemRowList(QVBoxLayout* rows_layout, QWidget* panel, QObject* parent)
    : EditorRowList(rows_layout, panel, kItemRowPitch, parent)
{
}

void ItemRowList::BuildRow(Row* row, bool removable)
{
    row->widget->setFixedSize(420, 40);
    LineEditWithId* edit = NewEdit(row);
    edit->setObjectName(QStringLiteral("item_edit_"));
    edit->setGeometry(0, 0, 380, 40);
    // The margin moves the visible field to x = 40 and leaves it 340 px wide, in line with the add
    // button below the list.
    edit->setContentsMargins(40, 0, 0, 0);
    if (removable)
        NewRemoveButton(row, 40)->move(385, 0);
}
