#include "SingleApplication.h"

#include "common/Logging.h"
#include "common/ShutdownSettings.h"
#include "widgets/WidgetAccessHelper.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>

#include <unistd.h>

namespace {
const int kConnectTimeoutMs = 500;
// How often a start looks again whether the instance that is ending has
// ended, and how long, beyond that instance's wait for its uploads, it may
// take to stop its threads.
const unsigned long kLockPollMs = 50;
const int kEndingInstanceMarginMs = 15000;

// The executable's file name inside this user's runtime folder: a bare name
// would lie in the temporary folder that all local users share, where another
// user could take it and make every start of ours exit as "already running".
QString UserServerName()
{
    const QString file_name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && QDir().mkpath(runtime))
        return QDir(runtime).filePath(file_name);
    return file_name + QLatin1Char('-') + QString::number(::getuid());
}

// Beside the socket: a bare name's socket lies in the temporary folder.
QString LockPath(const QString& server_name)
{
    const QString name = server_name + QStringLiteral(".lock");
    return QFileInfo(name).isAbsolute() ? name : QDir(QDir::tempPath()).filePath(name);
}
}  // namespace

SingleApplication::SingleApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    server_name_ = UserServerName();
    instance_lock_ = std::make_unique<InstanceLock>(LockPath(server_name_));

    // An instance that is ending no longer listens but holds its lock until
    // its process is gone (a bounded wait for its uploads, then its
    // threads); one that is starting takes the lock before it listens.
    const QDeadlineTimer deadline(ShutdownSettings::UploadWaitMs() + kEndingInstanceMarginMs);
    bool told = false;
    for (;;) {
        if (FindsRunningInstance()) {
            is_running_ = true;
            return;
        }
        if (instance_lock_->TryLock())
            break;
        if (deadline.hasExpired()) {
            qCWarning(lcApp) << "the instance that holds the lock neither answers nor ends; running as the "
                                "instance";
            break;
        }
        if (!told) {
            qCDebug(lcApp) << "another instance holds the lock without listening (it is ending); waiting "
                              "for its end";
            told = true;
        }
        QThread::msleep(kLockPollMs);
    }
    Listen();
}

SingleApplication::~SingleApplication() = default;

bool SingleApplication::FindsRunningInstance() const
{
    QLocalSocket socket;
    socket.connectToServer(server_name_, QIODevice::ReadWrite);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.close();
    return true;
}

void SingleApplication::Listen()
{
    local_server_ = new QLocalServer(this);
    local_server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(local_server_, &QLocalServer::newConnection, this, &SingleApplication::newLocalConnection);
    if (!local_server_->listen(server_name_)) {
        // Nobody answered, so the name is left over from an instance that did
        // not end cleanly.
        if (local_server_->serverError() == QAbstractSocket::AddressInUseError) {
            QLocalServer::removeServer(server_name_);
            local_server_->listen(server_name_);
        }
    }
    // Unprotected: a later start runs as a second instance at once rather
    // than wait for a lock whose holder never answers.
    if (!local_server_->isListening())
        instance_lock_.reset();
}

void SingleApplication::CloseLocalServer()
{
    if (local_server_)
        local_server_->close();
}

void SingleApplication::newLocalConnection()
{
    QLocalSocket* connection = local_server_->nextPendingConnection();
    if (!connection)
        return;
    delete connection;

    WidgetAccessHelper* helper = WidgetAccessHelper::instance();
    QWidget* window = helper->GetMainForm() ? helper->GetMainForm() : helper->GetLoginForm();
    if (!window)
        return;
    window->raise();
    window->activateWindow();
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
}
