/*
 * Posts a toast at once when no pop-up is active; otherwise a filter object, owned by the pop-up,
 * waits for its hide event and posts then.
 */
#include "ToastAfterPopup.h"

#include "widgets/MessageBoxForm.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

class AfterPopup : public QObject {
public:
    AfterPopup(QWidget* popup, const QString& text) : QObject(popup), text_(text)
    {
        popup->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) {
            MessageBoxForm::PostToast(text_);
            // Deletion is deferred because the object is still running its own event filter.
            deleteLater();
        }
        return false;
    }

private:
    QString text_;
};

}  // namespace

void PostToastAfterPopup(const QString& text)
{
    if (QWidget* popup = QApplication::activePopupWidget())
        new AfterPopup(popup, text);
    else
        MessageBoxForm::PostToast(text);
}
