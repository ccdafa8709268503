#include "NetworkTestSupport.h"

#include <QMutex>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

namespace nettest {

namespace {

QMutex log_lock;
QStringList* log_lines = nullptr;

void CaptureMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    QMutexLocker locker(&log_lock);
    if (log_lines)
        log_lines->append(message);
}

}  // namespace

bool WaitFinished(QNetworkReply* reply)
{
    if (!reply)
        return false;
    if (reply->isFinished())
        return true;
    QSignalSpy spy(reply, &QNetworkReply::finished);
    return spy.wait(20000);
}

QByteArray FormEncode(const QString& text)
{
    return text.toUtf8().toPercentEncoding("*", "~").replace("%20", "+");
}

QList<QPair<QString, QString>> FormDecode(const QByteArray& body)
{
    QList<QPair<QString, QString>> pairs;
    if (body.isEmpty())
        return pairs;
    for (QByteArray pair : body.split('&')) {
        pair.replace('+', ' ');
        const int equals = pair.indexOf('=');
        pairs.append({QString::fromUtf8(QByteArray::fromPercentEncoding(pair.left(equals))),
                      QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(equals + 1)))});
    }
    return pairs;
}

LogCapture::LogCapture()
{
    QMutexLocker locker(&log_lock);
    log_lines = new QStringList;
    previous_ = qInstallMessageHandler(CaptureMessage);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(previous_);
    QMutexLocker locker(&log_lock);
    delete log_lines;
    log_lines = nullptr;
}

QStringList LogCapture::Lines() const
{
    QMutexLocker locker(&log_lock);
    return *log_lines;
}

int LogCapture::Count(const QString& prefix) const
{
    int count = 0;
    for (const QString& line : Lines())
        count += line.startsWith(prefix) ? 1 : 0;
    return count;
}

bool LogCapture::Contains(const QString& text) const
{
    for (const QString& line : Lines()) {
        if (line.contains(text))
            return true;
    }
    return false;
}

}  // namespace nettest
