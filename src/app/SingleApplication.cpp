#include "SingleApplication.h"

#include "widgets/WidgetAccessHelper.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QWidget>

#include <unistd.h>

namespace {
const int kConnectTimeoutMs = 500;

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
}  // namespace

SingleApplication::SingleApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    server_name_ = UserServerName();

    QLocalSocket socket;
    socket.connectToServer(server_name_, QIODevice::ReadWrite);
    if (socket.waitForConnected(kConnectTimeoutMs)) {
        is_running_ = true;
        socket.close();
        return;
    }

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
