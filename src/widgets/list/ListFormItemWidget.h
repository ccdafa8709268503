#pragma once

#include <QPushButton>

// A row of a ListForm. The list knows nothing of what a row shows; it runs the
// selection from the answers of the four hooks below.
class ListFormItemWidget : public QPushButton {
    Q_OBJECT

public:
    explicit ListFormItemWidget(QWidget* parent = nullptr);

    // Whether the row counts as selected now.
    virtual bool IsSelected() const = 0;
    // Selects or deselects the row; a row with a selection look restyles itself.
    virtual void SetSelected(bool selected) = 0;
    // A click on a selected row deselects it.
    virtual bool IsDeselectable() = 0;
    // The list keeps several selected rows.
    virtual bool IsMultiSelectable() = 0;

signals:
    // Asks the list to remove and delete this row.
    void DeletCurrentItem();

protected:
    // For rows that keep a selection state, called from their mouse-press
    // handler: the row updates its state first and then emits clicked(false),
    // so the list's slot already reads the new state. An unselected row selects
    // itself; a selected row deselects itself only when it is deselectable.
    void ToggleSelectionOnPress();
};
