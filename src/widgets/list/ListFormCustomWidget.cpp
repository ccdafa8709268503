#include "widgets/list/ListFormCustomWidget.h"

#include <QPainter>
#include <QStyleOption>

ListFormCustomWidget::ListFormCustomWidget(QWidget* parent) : ListFormItemWidget(parent) {}

void ListFormCustomWidget::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
