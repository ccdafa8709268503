#include "NoticeLookupFailures.h"

#include "NoticeTexts.h"
#include "widgets/MessageBoxForm.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace notice_lookup {
namespace {

struct Failures {
    int rows = 0;
    bool told = false;
};

Failures& GetFailures()
{
    static Failures failures;
    return failures;
}

// Holds the message back while a pop-up is open: a toast takes the focus and
// would close it, and the notice list is one, whose close ends the visit.
class AfterPopup : public QObject {
public:
    explicit AfterPopup(QWidget* popup) : QObject(popup) { popup->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) {
            MessageBoxForm::PostToast(kTextNoticeLoadFailed);
            deleteLater();
        }
        return false;
    }
};

}  // namespace

RowPresence::RowPresence()
{
    ++GetFailures().rows;
}

RowPresence::~RowPresence()
{
    Failures& failures = GetFailures();
    if (--failures.rows == 0)
        failures.told = false;
}

void ReportFailure()
{
    Failures& failures = GetFailures();
    if (failures.told)
        return;
    failures.told = true;
    if (QWidget* popup = QApplication::activePopupWidget())
        new AfterPopup(popup);
    else
        MessageBoxForm::PostToast(kTextNoticeLoadFailed);
}

}  // namespace notice_lookup
