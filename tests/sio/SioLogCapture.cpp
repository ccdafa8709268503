/*
 * Puts a Qt message handler in place that stores the texts of category vl.sio in one list under a
 * mutex, then passes the message on.
 */
#include "SioLogCapture.h"

#include <QMutex>
#include <QtGlobal>

namespace {

QMutex mutex;
QStringList messages;
QtMessageHandler previous = nullptr;

void Capture(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (context.category && qstrcmp(context.category, "vl.sio") == 0) {
        QMutexLocker locker(&mutex);
        messages.append(message);
    }
    // The locker's block has ended here, so the mutex is not held while the earlier handler runs.
    if (previous)
        previous(type, context, message);
}

}  // namespace

SioLogCapture::SioLogCapture()
{
    QMutexLocker locker(&mutex);
    messages.clear();
    previous = qInstallMessageHandler(Capture);
}

SioLogCapture::~SioLogCapture()
{
    qInstallMessageHandler(previous);
    QMutexLocker locker(&mutex);
    previous = nullptr;
    messages.clear();
}

int SioLogCapture::Count(const QString& message) const
{
    QMutexLocker locker(&mutex);
    return messages.count(message);
}
