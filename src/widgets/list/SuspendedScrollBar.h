#pragma once

#include <QScrollBar>

class QAbstractScrollArea;

// A thin scroll bar that floats over a scroll area and mirrors the area's own
// (hidden) vertical bar. Over a ListForm it shows only while the pointer is on
// the list or the list scrolls; it is hidden whenever there is nothing to scroll.
class SuspendedScrollBar : public QScrollBar {
    Q_OBJECT

public:
    SuspendedScrollBar(QAbstractScrollArea* area, Qt::Orientation orientation);

public slots:
    void valueChange(int value);
    void rangeChanged(int min, int max);
    void OnMouseEnter();
    void OnMouseLeave();

private:
    QAbstractScrollArea* area_ = nullptr;
    // Whether there is something to scroll, so the bar may be shown.
    bool show_enabled_ = true;
};
