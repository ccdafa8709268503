#include "WidgetAccessHelper.h"

#include <QWidget>

WidgetAccessHelper* WidgetAccessHelper::instance()
{
    static WidgetAccessHelper helper;
    return &helper;
}

void WidgetAccessHelper::SetMainForm(QWidget* widget)
{
    Track(widget, &WidgetAccessHelper::main_form_);
}

void WidgetAccessHelper::SetLoginForm(QWidget* widget)
{
    Track(widget, &WidgetAccessHelper::login_form_);
}

void WidgetAccessHelper::Track(QWidget* widget, QWidget* WidgetAccessHelper::*field)
{
    this->*field = widget;
    if (!widget)
        return;
    // The widget is the context, so the connection ends with it. A window
    // that was replaced meanwhile must not clear its successor.
    connect(widget, &QObject::destroyed, widget, [this, widget, field]() {
        if (this->*field == widget)
            this->*field = nullptr;
    });
}
