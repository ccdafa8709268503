#include "Shutdown.h"

#include "SingleApplication.h"
#include "common/Logging.h"
#include "common/ShutdownSettings.h"
#include "realtime/VLSocketClient.h"
#include "realtime/store/DatabaseManager.h"
#include "report/prepost/PrepostReportManager.h"
#include "session/SecretStore.h"
#include "widgets/download/VLFileDownloader.h"
#include "widgets/image/ImageLoader.h"

#include <QThreadPool>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

int EndClient(SingleApplication& app, int exit_code)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        window->hide();
    QGuiApplication::sync();
    app.CloseLocalServer();
    // Pictures, a document or the pages of a pre-posted report, some asked
    // for as late as the sync above: they end while the network threads that
    // serve them run.
    ImageLoader::instance()->EndLoads();
    VLFileDownloader::instance()->EndDownloads();
    VLSocketClient::instance()->Shutdown();

    QThreadPool* pool = QThreadPool::globalInstance();
    const int wait_ms = ShutdownSettings::UploadWaitMs();
    if (pool->activeThreadCount() > 0)
        qCDebug(lcApp) << "quitting: waiting at most" << wait_ms << "ms for the uploads left running";
    const bool pool_done = pool->waitForDone(wait_ms);

    PrepostReportManager::StopThread();
    DatabaseManager::instance()->StopThread();
    secret_store::Shutdown();
    if (pool_done)
        return exit_code;
    qCWarning(lcApp) << "quitting without the uploads still running after" << wait_ms << "ms";
    std::fflush(nullptr);
    std::_Exit(exit_code);
}
