// The client as main() sets it up, with the scripted user of ScriptedUserRoad
// at the keyboard; see CMakeLists.txt.
#include "ScriptedUserRoad.h"
#include "app/SingleApplication.h"
#include "app/Startup.h"
#include "app/crash/CrashHandler.h"
#include "app/platform/ProcessEnvironment.h"
#include "common/ServerSettings.h"
#include "common/TrustedCertificates.h"
#include "realtime/VLSocketClient.h"
#include "realtime/store/DatabaseManager.h"
#include "report/prepost/PrepostReportManager.h"
#include "session/SecretStore.h"

#include <QTest>
#include <QTranslator>

int main(int argc, char** argv)
{
    InstallCrashHandler(argc, argv);
    SetProcessEnvironment();
    const TrustedCertificatesLoad ca_load(ServerSettings::instance().CaCertificatesFile());
    SingleApplication app(argc, argv);
    if (app.IsRunning())
        return 2;
    QTranslator translator;
    ConfigureApplication(app, translator);
    ServerSettings::instance().InstallCaCertificates();
    emit DatabaseManager::instance()->InitDatabaseSignal();

    // The steps show the first window (ShowFirstWindow) and go on from there.
    ScriptedUserRoad road;
    const int status = QTest::qExec(&road, argc, argv);

    VLSocketClient::instance()->Shutdown();
    PrepostReportManager::StopThread();
    DatabaseManager::instance()->StopThread();
    secret_store::Shutdown();
    return status;
}
