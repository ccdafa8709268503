/*
 * Redirects the process's environment into a temporary folder, and writes or clears a saved login
 * in the settings. EnterSandbox has to run before the first QSettings is made, since Qt derives
 * the settings location from these variables and child processes inherit them. The session
 * functions use default-constructed QSettings, so the organisation and application names must be
 * set by then.
 */
#include "BenchSandbox.h"

#include "ClientPlatform.h"
#include "common/GuidanceFlags.h"
#include "model/VLOrganization.h"
#include "session/SecretStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace bench {

bool EnterSandbox(const QTemporaryDir& sandbox)
{
    if (!sandbox.isValid())
        return false;
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "TMPDIR"}) {
        // Each folder is named after its variable, so HOME points to HOME inside the sandbox.
        const QString folder = sandbox.filePath(QString::fromLatin1(variable));
        QDir().mkpath(folder);
        qputenv(variable, QFile::encodeName(folder));
    }
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    // Where the local platform's server is (tests/fakeplatform).
    qputenv("VL_SOURCE_DIR", VL_BENCH_SOURCE_DIR);
    qunsetenv("QT_LOGGING_RULES");
    return true;
}

void RemoveSavedSession()
{
    // Removing a group's name also removes all keys beneath it.
    QSettings().remove(QStringLiteral("userinfo"));
}

void SaveDemoSession(int user_id, bool dismiss_tips)
{
    // Clearing first keeps any key of an earlier session from surviving beside the new ones.
    RemoveSavedSession();
    QSettings settings;
    settings.beginGroup(QStringLiteral("userinfo"));
    settings.setValue(QStringLiteral("id"), user_id);
    settings.setValue(QStringLiteral("nickname"), QStringLiteral("演示用户"));
    settings.setValue(QStringLiteral("expiration_date"), QDateTime::currentDateTime().addDays(7));
    VLOrganization organization;
    organization.id = 202;
    organization.name = QStringLiteral("星河实验学校");
    settings.setValue(QStringLiteral("organization"), QVariant::fromValue(organization));
    secret_store::Write(settings, QStringLiteral("sessionid"), vltest::DemoSessionId(user_id));
    secret_store::Write(settings, QStringLiteral("csrftoken"), QStringLiteral("bench-csrf-token"));
    settings.endGroup();
    if (dismiss_tips) {
        for (const QString& tip : guidance_flags::kTipNames)
            guidance_flags::Dismiss(user_id, tip);
    }
}

}  // namespace bench
