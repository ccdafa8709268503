/*
 * Draws the style-sheet background of rows that only show content.
 */
#include "widgets/list/ListFormCustomWidget.h"
#include "widgets/StyledBackground.h"

ListFormCustomWidget::ListFormCustomWidget(QWidget* parent) : ListFormItemWidget(parent) {}

void ListFormCustomWidget::paintEvent(QPaintEvent*)
{
    PaintStyledBackground(this);
}
