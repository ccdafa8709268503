/*
 * Keeps two bars in step: the scroll area's own, switched off by policy, and this one. Values
 * travel both ways, while range and page step come from the area's bar alone. Over a ListForm,
 * pointer signals then show or hide the bar, within what the last range allows.
 */
#include "widgets/list/SuspendedScrollBar.h"

#include "common/constants/StyleSheets.h"
#include "widgets/list/ListForm.h"

#include <QAbstractScrollArea>

SuspendedScrollBar::SuspendedScrollBar(QAbstractScrollArea* area, Qt::Orientation orientation)
    : QScrollBar(orientation, area), area_(area)
{
    setFixedWidth(16);
    setContextMenuPolicy(Qt::NoContextMenu);
    setStyleSheet(kSuspendedScrollBarStyle);
    QScrollBar* own_bar = area->verticalScrollBar();
    setSingleStep(own_bar->singleStep());

    // The area's own bar keeps working, invisibly.
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // These two connections form a loop that ends by itself, because a QScrollBar emits
    // valueChanged only when its value really changes.
    connect(own_bar, &QScrollBar::valueChanged, this, &SuspendedScrollBar::valueChange);
    connect(this, &QScrollBar::valueChanged, own_bar, &QScrollBar::setValue);
    connect(own_bar, &QScrollBar::rangeChanged, this, &SuspendedScrollBar::rangeChanged);

    // A direct call has no sender, so the page step is read from area_; the empty range keeps the
    // bar hidden until the area reports a real one.
    rangeChanged(0, 0);

    if (auto* list = qobject_cast<ListForm*>(area)) {
        connect(list, &ListForm::MouseEnter, this, &SuspendedScrollBar::OnMouseEnter);
        connect(list, &ListForm::MouseLeave, this, &SuspendedScrollBar::OnMouseLeave);
    }
}

void SuspendedScrollBar::valueChange(int value)
{
    show();
    setValue(value);
}

void SuspendedScrollBar::rangeChanged(int min, int max)
{
    show_enabled_ = true;
    setRange(min, max);
    auto* source = qobject_cast<QScrollBar*>(sender());
    if (!source) {
        source = area_->verticalScrollBar();
    }
    setPageStep(source->pageStep());
    // Tested after setRange(), because a shrinking range can clamp the value and so run
    // valueChange(), which shows the bar.
    if (max <= 0) {
        hide();
        show_enabled_ = false;
    }
}

void SuspendedScrollBar::OnMouseEnter()
{
    if (show_enabled_) {
        show();
    }
}

void SuspendedScrollBar::OnMouseLeave()
{
    hide();
}
