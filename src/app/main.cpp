#include "app/ServerSettings.h"
#include "app/SingleApplication.h"
#include "app/Startup.h"
#include "app/constants/AppConstants.h"
#include "app/platform/ProcessEnvironment.h"

#include <QDebug>
#include <QSettings>
#include <QTranslator>

int main(int argc, char** argv)
{
    // The crash handler is installed here, before anything else can fail.

    SetProcessEnvironment();

    QSettings scale_settings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName,
                             kScaleFactorSettingsName);
    const QStringList saved_factors = ApplySavedScaleFactors(scale_settings);

    // Must precede the application object: the video widgets and the web view
    // share their OpenGL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    SingleApplication app(argc, argv);
    if (app.IsRunning())
        return 0;
    if (RestartForScaleFactors(app, scale_settings, saved_factors))
        return 0;
    qDebug() << "QT_SCREEN_SCALE_FACTORS !!!!!!!!" << qgetenv("QT_SCREEN_SCALE_FACTORS");

    QTranslator translator;
    ConfigureApplication(app, translator);
    ServerSettings::instance().InstallCaCertificates();

    // The local message store starts here (its database manager on its own
    // thread), then the saved session decides between an automatic login and
    // the login window. Both come with the parts that build them; until then
    // the program runs its event loop without a window.

    return app.exec();
}
