/*
 * Turns a press on a row into a state change followed by a click signal.
 */
#include "widgets/list/ListFormItemWidget.h"

ListFormItemWidget::ListFormItemWidget(QWidget* parent) : QPushButton(parent) {}

void ListFormItemWidget::ToggleSelectionOnPress()
{
    if (!IsSelected()) {
        SetSelected(true);
    } else if (IsDeselectable()) {
        SetSelected(false);
    }
    // Emitted also when a selected row stays selected, so the list hears of every press.
    emit clicked(false);
}
