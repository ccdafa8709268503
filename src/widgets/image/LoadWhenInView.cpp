#include "widgets/image/LoadWhenInView.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

const char kWaitingName[] = "load_when_in_view_";

// Watches the widget's paint events until one finds it in view.
class InViewWatch : public QObject {
public:
    InViewWatch(QWidget* widget, std::function<void()> load)
        : QObject(widget), widget_(widget), load_(std::move(load))
    {
        setObjectName(QLatin1String(kWaitingName));
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget_ && event->type() == QEvent::Paint && !queued_) {
            // The paint is about to happen: the load follows it.
            queued_ = true;
            QTimer::singleShot(0, this, [this] { LoadIfInView(); });
        }
        return false;
    }

private:
    void LoadIfInView()
    {
        queued_ = false;
        if (!widget_ || widget_->visibleRegion().isEmpty())
            return;
        widget_->removeEventFilter(this);
        const std::function<void()> load = std::move(load_);
        // Done: no longer counted as waiting, gone once control is back.
        setObjectName(QString());
        deleteLater();
        load();
    }

    QPointer<QWidget> widget_;
    std::function<void()> load_;
    bool queued_ = false;
};

}  // namespace

void LoadWhenInView(QWidget* widget, std::function<void()> load)
{
    new InViewWatch(widget, std::move(load));
}

bool LoadWaitsForView(const QWidget* widget)
{
    return widget->findChild<QObject*>(QLatin1String(kWaitingName)) != nullptr;
}
