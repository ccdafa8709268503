#include "app/FirstWindow.h"
#include "app/Shutdown.h"
#include "app/SingleApplication.h"
#include "app/Startup.h"
#include "app/crash/CrashHandler.h"
#include "app/platform/ProcessEnvironment.h"
#include "common/Logging.h"
#include "common/ServerSettings.h"
#include "common/TrustedCertificates.h"
#include "common/constants/AppConstants.h"
#include "realtime/store/DatabaseManager.h"

#include <QSettings>
#include <QTranslator>

int main(int argc, char** argv)
{
    // The crash handler is installed here, before anything else can fail (a
    // crashed client starts its executable again, as its crash reporter,
    // which ends here).
    InstallCrashHandler(argc, argv);

    SetProcessEnvironment();
    // The extra CAs of the settings are read (and the TLS library set up)
    // while the application object, the translation and the fonts are.
    const TrustedCertificatesLoad ca_load(ServerSettings::instance().CaCertificatesFile());

    QSettings scale_settings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName,
                             kScaleFactorSettingsName);
    const QStringList saved_factors = ApplySavedScaleFactors(scale_settings);

    // The OpenGL context that the video widgets and the web views share is
    // made before the first of them (widgets/gl/SharedGlContext), not with
    // the application object.
    SingleApplication app(argc, argv);
    if (app.IsRunning())
        return 0;
    if (RestartForScaleFactors(app, scale_settings, saved_factors))
        return 0;
    qCDebug(lcApp) << "QT_SCREEN_SCALE_FACTORS !!!!!!!!" << qgetenv("QT_SCREEN_SCALE_FACTORS");

    QTranslator translator;
    ConfigureApplication(app, translator);

    // In place before the first request: an automatic login sends it at once.
    // The system store is not read, so this waits for the settings' small
    // file at most.
    ServerSettings::instance().InstallCaCertificates();

    // The local message store: its manager moves itself to its own thread
    // (resolving the database password on the GUI thread) and opens the
    // file there. Nothing uses it before a login has succeeded, so it starts
    // once the first window is up.
    QMetaObject::invokeMethod(
        &app, [] { emit DatabaseManager::instance()->InitDatabaseSignal(); }, Qt::QueuedConnection);

    // The saved session decides between an automatic login (no window until
    // the server has answered) and the login window.
    ShowFirstWindow();

    return EndClient(app, app.exec());
}
