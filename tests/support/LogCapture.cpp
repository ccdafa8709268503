/*
 * Gathers log text through a Qt message handler that is installed for the life of one object. The
 * handler is a plain function, so the list it fills and the handler it forwards to are file-wide
 * state under one mutex. Searches work on a copy of the list taken under that mutex, so threads
 * can keep logging meanwhile.
 */
#include "LogCapture.h"

#include <QMutex>
#include <QMutexLocker>
#include <QTest>

namespace vltest {

namespace {

QMutex log_lock;
QStringList* log_lines = nullptr;
QtMessageHandler forward_to = nullptr;

void CaptureMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    QtMessageHandler next = nullptr;
    {
        QMutexLocker locker(&log_lock);
        if (log_lines)
            log_lines->append(message);
        next = forward_to;
    }
    // Called after the lock is released, so a slow handler does not hold up other logging threads.
    if (next)
        next(type, context, message);
}

}  // namespace

LogCapture::LogCapture()
{
    QMutexLocker locker(&log_lock);
    log_lines = new QStringList;
    // Installed with the lock held: a message from another thread waits until forward_to is set
    // too.
    previous_ = qInstallMessageHandler(CaptureMessage);
    forward_to = qEnvironmentVariableIsSet("VL_TEST_VERBOSE") ? previous_ : nullptr;
}

LogCapture::~LogCapture()
{
    // Uninstalled first; a call already under way then finds either the list or null.
    qInstallMessageHandler(previous_);
    QMutexLocker locker(&log_lock);
    delete log_lines;
    log_lines = nullptr;
    forward_to = nullptr;
}

QStringList LogCapture::Lines() const
{
    QMutexLocker locker(&log_lock);
    return *log_lines;
}

bool LogCapture::Contains(const QString& text) const
{
    return Count(text) > 0;
}

int LogCapture::Count(const QString& text) const
{
    int count = 0;
    for (const QString& line : Lines())
        count += line.contains(text) ? 1 : 0;
    return count;
}

int LogCapture::CountStartingWith(const QString& prefix) const
{
    int count = 0;
    for (const QString& line : Lines())
        count += line.startsWith(prefix) ? 1 : 0;
    return count;
}

QStringList LogCapture::LinesContaining(const QStringList& texts) const
{
    QStringList found;
    for (const QString& line : Lines()) {
        for (const QString& text : texts) {
            if (!text.isEmpty() && line.contains(text)) {
                found.append(line);
                // A line matching several texts is listed once.
                break;
            }
        }
    }
    return found;
}

bool LogCapture::WaitFor(const QString& text, int times, int timeout_ms) const
{
    return QTest::qWaitFor([&] { return Count(text) >= times; }, timeout_ms);
}

}  // namespace vltest
