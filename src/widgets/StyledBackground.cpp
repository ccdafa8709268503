/*
 * Hands the widget's state to its own style, whose PE_Widget primitive draws the sheet's box.
 */
#include "widgets/StyledBackground.h"

#include <QPainter>
#include <QStyleOption>
#include <QWidget>

void PaintStyledBackground(QWidget* widget)
{
    QStyleOption option;
    option.initFrom(widget);
    QPainter painter(widget);
    widget->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, widget);
}
