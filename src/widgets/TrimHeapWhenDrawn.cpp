#include "widgets/TrimHeapWhenDrawn.h"

#include "common/HeapTrim.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

// Watches the widgets' paint events; the first one trims, after the paint.
// It goes with the first widget.
class DrawnWatch : public QObject {
public:
    explicit DrawnWatch(std::initializer_list<QWidget*> widgets) : QObject(*widgets.begin())
    {
        for (QWidget* widget : widgets)
            widget->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !drawn_) {
            drawn_ = true;
            QTimer::singleShot(0, [] { HeapTrim::TrimNow(); });
            // Its filters go with it.
            deleteLater();
        }
        return false;
    }

private:
    bool drawn_ = false;
};

}  // namespace

void TrimHeapWhenDrawn(std::initializer_list<QWidget*> widgets)
{
    if (widgets.size() != 0)
        new DrawnWatch(widgets);
}
