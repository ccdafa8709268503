/*
 * Builds the rich-text crash notice and runs it as a modal box, for a process that has a
 * QApplication on a platform with a visible screen.
 */
#include "CrashMessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace {

CrashMessageObserver observer = nullptr;

}  // namespace

QString CrashMessageText(const CrashReport& report)
{
    // Both numbers are in hexadecimal without a prefix, so signal 11 shows as "b".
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

void ShowCrashMessage(const CrashReport& report, const std::function<void()>& shown)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("crash"), CrashMessageText(report),
                    QMessageBox::Ok);
    box.setTextFormat(Qt::RichText);
    // The timer fires only once exec() runs the event loop, and exec() blocks, so both captured
    // references stay valid.
    QTimer::singleShot(0, &box, [&box, &shown] {
        shown();
        if (observer)
            observer(&box);
    });
    box.exec();
}

void SetCrashMessageObserver(CrashMessageObserver seen)
{
    observer = seen;
}
