/*
 * Looks up the local database's password in the user's settings and builds two web addresses from
 * the server settings.
 */
#include "AppSettings.h"

#include "AppConstants.h"
#include "app/ServerSettings.h"

#include <QSettings>
#include <QUrl>

namespace {

// The password existing local databases were created with (29 characters).
const char kDefaultDatabasePassword[] = "Vl7#quenbit$Vezudiderorir2018";
// sizeof also counts the closing zero byte, hence the minus one.
static_assert(sizeof(kDefaultDatabasePassword) - 1 == 29, "the database password has 29 characters");

}  // namespace

QString DatabasePassword()
{
    // Organisation and application are named here, so the lookup does not depend on the
    // application object's names.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName, kApplicationName);
    return settings.value(QStringLiteral("database/password"), QString::fromLatin1(kDefaultDatabasePassword))
        .toString();
}

QString AppDownloadPageUrl()
{
    // Scheme, host and port of the web root stay; path, query and fragment are replaced.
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
