#include "Startup.h"

#include "ScaleFactors.h"
#include "SingleApplication.h"
#include "UiFontFallback.h"
#include "common/HeapTrim.h"
#include "common/Logging.h"
#include "common/LoggingSink.h"
#include "common/MetaTypes.h"
#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPixmapCache>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QSettings>
#include <QTranslator>

#include <clocale>

namespace {

// The number of restarts in a row that led to this process (0 for a start by
// the user), carried to each restarted copy in its environment.
const char kRestartVariable[] = "VL_SCALE_FACTOR_RESTARTS";
const int kMaxRestarts = 2;

// Read once, then removed, so children such as ffmpeg do not inherit it.
int TakeRestartCount()
{
    static const int count = [] {
        bool ok = false;
        const int value = qEnvironmentVariableIntValue(kRestartVariable, &ok);
        qunsetenv(kRestartVariable);
        return ok && value > 0 ? value : 0;
    }();
    return count;
}

}  // namespace

QStringList ApplySavedScaleFactors(QSettings& scale_settings)
{
    TakeRestartCount();  // before anything can hand the variable to a child
    qCDebug(lcApp) << "-----latest_scale_factor_list-----begin----------";
    const QStringList saved = ReadScaleFactors(scale_settings);
    qCDebug(lcApp) << "-----latest_scale_factor_list-----end----------";
    if (!saved.isEmpty()) {
        const QString joined = saved.join(QLatin1Char(';'));
        qCDebug(lcApp) << "target_string" << joined;
        qputenv("QT_SCREEN_SCALE_FACTORS", joined.toUtf8());
    }
    return saved;
}

bool RestartForScaleFactors(SingleApplication& app, QSettings& scale_settings, const QStringList& saved)
{
    const QStringList current = GetWinDpiScaleFactorList();
    if (!IsScaleFactorListChanged(saved, current))
        return false;
    const int restarts = TakeRestartCount();
    if (restarts >= kMaxRestarts) {
        qCWarning(lcApp) << "scale factors did not settle after" << restarts << "restarts; keeping" << saved;
        return false;
    }

    const int screen_count = QGuiApplication::screens().size();
    if (saved.size() < screen_count) {
        QStringList ones;
        for (int i = 0; i < screen_count; ++i)
            ones.append(QStringLiteral("1"));
        WriteScaleFactors(scale_settings, ones);
    } else {
        qCDebug(lcApp) << "-----new_scale_factor_list-----begin----------";
        WriteScaleFactors(scale_settings, current);
        qCDebug(lcApp) << "-----new_scale_factor_list-----end----------";
    }

    app.CloseLocalServer();
    QProcess copy;
    copy.setProgram(QCoreApplication::applicationFilePath());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kRestartVariable), QString::number(restarts + 1));
    copy.setProcessEnvironment(environment);
    copy.startDetached();
    return true;
}

void ConfigureApplication(QApplication& app, QTranslator& translator)
{
    std::setlocale(LC_NUMERIC, "C");
    translator.load(kZhCnTranslation, QString(), QString(), QString());
    app.installTranslator(&translator);
    app.setStyleSheet(QStringLiteral("*{outline:0px;}"));
    // Every window, the login window first, shows Chinese in Simplified Chinese faces.
    InstallUiFontFallback();
    RegisterMetaTypes();
    QPixmapCache::setCacheLimit(kPixmapCacheLimitKb);
    // Lives as long as the application object.
    new HeapTrim(&app);
    app.setOrganizationName(kOrganizationName);
    app.setOrganizationDomain(kOrganizationDomain);
    app.setApplicationName(kApplicationName);
    app.setApplicationDisplayName(kApplicationDisplayName);
    app.setApplicationVersion(kApplicationVersion);
    // In the data folder, which the names above decide.
    LogFileSink::InstallForApplication();
}
