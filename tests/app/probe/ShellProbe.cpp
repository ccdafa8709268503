// A stand-in for the client executable in the process tests: it runs the real
// start-up steps (single instance, scale-factor check and restart) and then
// shows a small window registered as the login window. Each step is appended
// to the file named by VL_PROBE_LOG as "<pid> <event> [detail]".
#include "app/SingleApplication.h"
#include "app/Startup.h"
#include "app/platform/ProcessEnvironment.h"
#include "common/constants/AppConstants.h"
#include "widgets/WidgetAccessHelper.h"

#include <QEvent>
#include <QFile>
#include <QSettings>
#include <QWidget>

#include <unistd.h>

namespace {

void Log(const QByteArray& event, const QByteArray& detail = QByteArray())
{
    QFile file(QString::fromLocal8Bit(qgetenv("VL_PROBE_LOG")));
    if (!file.open(QIODevice::Append | QIODevice::WriteOnly))
        return;
    file.write(QByteArray::number(qint64(::getpid())) + ' ' + event + ' ' + detail + '\n');
}

class ProbeWindow : public QWidget {
protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange)
            Log("state", QByteArray::number(int(windowState())));
        QWidget::changeEvent(event);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    Log("start", qgetenv("VL_SCALE_FACTOR_RESTARTS"));
    SetProcessEnvironment();
    QSettings scale_settings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName,
                             kScaleFactorSettingsName);
    const QStringList saved = ApplySavedScaleFactors(scale_settings);

    SingleApplication app(argc, argv);
    if (app.IsRunning()) {
        Log("another-instance-runs");
        return 0;
    }
    if (RestartForScaleFactors(app, scale_settings, saved)) {
        Log("restarting");
        return 0;
    }

    ProbeWindow window;
    window.resize(320, 200);
    WidgetAccessHelper::instance()->SetLoginForm(&window);
    if (qEnvironmentVariableIsSet("VL_PROBE_MINIMIZED"))
        window.showMinimized();
    else
        window.show();
    Log("window", qgetenv("QT_SCREEN_SCALE_FACTORS"));
    return app.exec();
}
