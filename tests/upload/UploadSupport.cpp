/*
 * Builds upload tickets, scripts the ticket endpoint's reply, records log output and saves widget
 * pictures for the upload tests. A capture joins two sources: Qt messages go through a handler
 * into a string shared under a mutex, and standard error is redirected at descriptor level into a
 * file that Finish() appends. The string pointer, the handler and that file are shared by the
 * whole process, so captures must not overlap.
 */
#include "UploadSupport.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QMutex>
#include <QPixmap>
#include <QStandardPaths>
#include <QWidget>

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>

namespace uploadtest {
namespace {

QMutex log_lock;
QString* log_text = nullptr;

void CaptureMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    // Messages may come from any thread, and one already inside the handler when Finish() clears
    // the pointer is dropped instead of written to a dead string.
    QMutexLocker locker(&log_lock);
    if (log_text)
        log_text->append(message + QLatin1Char('\n'));
}

}  // namespace

QiniuUploadParameter MakeTicket(const QString& key)
{
    const QString bucket = QStringLiteral("velora-files");
    return QiniuUploadParameter(bucket, QStringLiteral("files.veloraedu.cn"), key,
                                vltest::FakePlatform::MakeUploadToken(bucket, key));
}

void SetTicketReply(vltest::FakePlatform& platform, const QiniuUploadParameter& ticket, int delay_ms)
{
    const QJsonObject body{{QStringLiteral("bucket"), ticket.bucket},
                           {QStringLiteral("domain"), ticket.domain},
                           {QStringLiteral("key"), ticket.key},
                           {QStringLiteral("uptoken"), ticket.uptoken}};
    platform.Control(QStringLiteral("POST"), QStringLiteral("/replies"),
                     QJsonObject{{QStringLiteral("method"), QStringLiteral("GET")},
                                 {QStringLiteral("path"), QStringLiteral("/kqqc-upload-request/")},
                                 {QStringLiteral("status"), 200},
                                 {QStringLiteral("json"), body},
                                 {QStringLiteral("delay_ms"), delay_ms}});
}

LogCapture::LogCapture()
{
    {
        QMutexLocker locker(&log_lock);
        log_text = &text_;
    }
    previous_handler_ = reinterpret_cast<void*>(qInstallMessageHandler(CaptureMessage));
    stderr_path_ =
        QStandardPaths::writableLocation(QStandardPaths::TempLocation) + QStringLiteral("/stderr.txt");
    // Text buffered before the capture leaves for the old target before the descriptor is
    // switched.
    std::fflush(stderr);
    const int fd = ::open(QFile::encodeName(stderr_path_).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
        saved_stderr_ = ::dup(STDERR_FILENO);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
}

LogCapture::~LogCapture()
{
    Finish();
}

QString LogCapture::Finish()
{
    // The destructor calls this again; a second pass would close a descriptor already closed.
    if (finished_)
        return text_;
    finished_ = true;
    qInstallMessageHandler(reinterpret_cast<QtMessageHandler>(previous_handler_));
    {
        QMutexLocker locker(&log_lock);
        log_text = nullptr;
    }
    // Must precede the switch back, or buffered text would miss the file read below. That file is
    // added after the Qt messages, so the order between the two sources is lost.
    std::fflush(stderr);
    if (saved_stderr_ >= 0) {
        ::dup2(saved_stderr_, STDERR_FILENO);
        ::close(saved_stderr_);
    }
    QFile file(stderr_path_);
    if (file.open(QIODevice::ReadOnly))
        text_ += QString::fromUtf8(file.readAll());
    return text_;
}

QString SaveScreenshot(QWidget* widget, const QString& name)
{
    const QString folder = vltest::BinaryDir() + QStringLiteral("/screenshots/upload");
    if (!QDir().mkpath(folder))
        return QString();
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    return widget->grab().save(path) ? path : QString();
}

}  // namespace uploadtest
