#include "AppSettings.h"

#include "AppConstants.h"
#include "common/Logging.h"
#include "common/ServerSettings.h"
#include "session/SecretStore.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QSettings>
#include <QThread>
#include <QUrl>

#include <climits>

namespace {

constexpr int kInstallationPasswordLength = 29;
constexpr int kLoginRoadBoundMs = 20000;
constexpr int kRequestIdleBoundMs = 30000;
constexpr int kRequestWholeBoundMs = 60000;

// The password that this installation made for itself, once resolved on the
// GUI thread; the database thread reads it from here.
QMutex installation_password_mutex;
QString installation_password;
// Resolved once as living in a store that did not answer.
bool installation_password_unavailable = false;

// Printable ASCII without the space, from the system's secure source.
QString MakeInstallationPassword()
{
    QString password;
    password.reserve(kInstallationPasswordLength);
    QRandomGenerator* random = QRandomGenerator::system();
    for (int i = 0; i < kInstallationPasswordLength; ++i)
        password.append(QChar(char16_t(random->bounded(0x21, 0x7F))));
    return password;
}

QString InstallationPassword(bool* unavailable)
{
    QMutexLocker lock(&installation_password_mutex);
    if (!installation_password.isEmpty())
        return installation_password;
    if (installation_password_unavailable) {
        *unavailable = true;
        return QString();
    }
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        // Off the GUI thread the secret store is not asked: a password made
        // here could differ from the one the store already keeps.
        qCWarning(lcStore) << "The database password of this installation was not resolved on the GUI thread";
        return QString();
    }
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName, kApplicationName);
    settings.beginGroup(kDatabaseSettingsGroup);
    QString password = secret_store::Read(settings, kInstallationPasswordKey, unavailable).toString();
    if (*unavailable) {
        // The password lives in a store that does not answer: a new one
        // would not open the notices already stored, and would split the
        // secret between the store and the settings file.
        installation_password_unavailable = true;
        qCWarning(lcStore) << "The database password of this installation is in the secret store, which does "
                              "not answer; this run keeps its notices in memory only";
        return QString();
    }
    if (password.isEmpty()) {
        const QString made = MakeInstallationPassword();
        secret_store::Write(settings, kInstallationPasswordKey, made);
        // A password that was not kept would lock this run's notices away
        // from the next run: the store is not used at all then.
        settings.sync();
        if (settings.status() != QSettings::NoError ||
            secret_store::Read(settings, kInstallationPasswordKey).toString() != made) {
            qCWarning(lcStore) << "The database password of this installation cannot be kept";
            return QString();
        }
        password = made;
    }
    installation_password = password;
    return password;
}

}  // namespace

QString DatabasePassword(bool* unavailable)
{
    bool not_answered = false;
    if (unavailable)
        *unavailable = false;
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName, kApplicationName);
    settings.beginGroup(kDatabaseSettingsGroup);
    const QVariant explicit_password = settings.value(kDatabasePasswordKey);
    if (explicit_password.isValid())
        return explicit_password.toString();
    const QString password = InstallationPassword(&not_answered);
    if (unavailable)
        *unavailable = not_answered;
    return password;
}

qint64 PositiveSetting(const QString& key, qint64 fallback)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName, kApplicationName);
    bool ok = false;
    const qint64 value = settings.value(key).toLongLong(&ok);
    return ok && value > 0 ? value : fallback;
}

namespace {

// A bound in milliseconds: one past what an int holds is no bound either.
int PositiveIntSetting(const QString& key, int fallback)
{
    const qint64 value = PositiveSetting(key, fallback);
    return value <= INT_MAX ? static_cast<int>(value) : fallback;
}

}  // namespace

int LoginRoadBoundMs()
{
    return PositiveIntSetting(QStringLiteral("network/login_bound_ms"), kLoginRoadBoundMs);
}

int RequestIdleBoundMs()
{
    return PositiveIntSetting(QStringLiteral("network/idle_bound_ms"), kRequestIdleBoundMs);
}

int RequestWholeBoundMs()
{
    return PositiveIntSetting(QStringLiteral("network/request_bound_ms"), kRequestWholeBoundMs);
}

QString AppDownloadPageUrl()
{
    QUrl url(ServerSettings::instance().WebRoot());
    url.setPath(QStringLiteral("/static/ZEP-Web/ZEP/download/download.html"));
    url.setQuery(QString());
    url.setFragment(QString());
    return url.toString();
}

QString UserAgreementUrl()
{
    return ServerSettings::instance().AgreementUrl();
}
