#include "CrashMessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <semaphore.h>
#include <atomic>
#include <cerrno>
#include <ctime>

namespace {

std::atomic<CrashMessageObserver> observer{nullptr};

void RunBox(const CrashReport& report)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("crash"), CrashMessageText(report),
                    QMessageBox::Ok);
    box.setTextFormat(Qt::RichText);
    if (CrashMessageObserver seen = observer.load())
        QTimer::singleShot(0, &box, [&box, seen] { seen(&box); });
    box.exec();
}

bool WaitUntil(sem_t* semaphore, int timeout_ms)
{
    timespec deadline{};
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += timeout_ms / 1000;
    deadline.tv_nsec += long(timeout_ms % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    int result;
    while ((result = sem_timedwait(semaphore, &deadline)) != 0 && errno == EINTR) {
    }
    return result == 0;
}

}  // namespace

QString CrashMessageText(const CrashReport& report)
{
    return QStringLiteral("<FONT size=4><div><b>sorry for that</b><br/></div>") +
           QStringLiteral("<div>error code: %1</div><div>error address: %2</div></FONT>")
               .arg(QString::number(report.signal, 16),
                    QString::number(qulonglong(report.instruction_address), 16));
}

bool CanShowCrashMessage()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

bool ShowCrashMessage(const CrashReport& report, int start_timeout_ms)
{
    if (!CanShowCrashMessage())
        return false;
    if (report.main_thread) {
        RunBox(report);
        return true;
    }
    // Widgets belong to the GUI thread: it shows the box while the crashed
    // thread waits. A GUI thread that does not come to it in time is stuck.
    static sem_t started;
    static sem_t closed;
    sem_init(&started, 0, 0);
    sem_init(&closed, 0, 0);
    const CrashReport copy = report;
    QMetaObject::invokeMethod(
        qApp,
        [copy] {
            sem_post(&started);
            RunBox(copy);
            sem_post(&closed);
        },
        Qt::QueuedConnection);
    if (!WaitUntil(&started, start_timeout_ms))
        return false;
    while (sem_wait(&closed) != 0 && errno == EINTR) {
    }
    return true;
}

void SetCrashMessageObserver(CrashMessageObserver seen)
{
    observer = seen;
}
