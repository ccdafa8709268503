/*
 * Fills one shared object from the settings, with a default for a missing key, and brings the
 * server addresses to a fixed form, so that callers can append paths without checking for slashes.
 * The first instance() call reads; Reload reads again into the same object, so references stay
 * valid while the values change. Reading only stores the name of the certificate file;
 * InstallCaCertificates has to be called for it to take effect.
 */
#include "ServerSettings.h"

#include "TrustedCertificates.h"

#include <QFile>
#include <QSettings>
#include <QSslCertificate>

namespace {

// Settings of the application, by explicit names so they can be read before
// the application object has its identity.
const char kOrganization[] = "quenbit";
const char kApplication[] = "VLVezudiderorirIvovev";

const char kDefaultApiRoot[] = "https://api.veloraedu.cn/";
const char kDefaultWebRoot[] = "https://www.veloraedu.cn/";
const char kDefaultChatOrigin[] = "https://chat.veloraedu.cn";
const char kDefaultUploadHost[] = "https://upload.veloraedu.cn";
const char kDefaultStorageHost[] = "storage.veloraedu.cn";
const char kDefaultAgreementUrl[] = "https://www.quenbit.com/velora/agreement.html";

QString WithTrailingSlash(QString url)
{
    if (!url.endsWith(QLatin1Char('/')))
        url += QLatin1Char('/');
    return url;
}

QString WithoutTrailingSlash(QString url)
{
    // A loop, so that several final slashes all go: "a//" gives "a".
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

}  // namespace

const ServerSettings& ServerSettings::instance()
{
    static ServerSettings settings;
    return settings;
}

void ServerSettings::Reload()
{
    // The object itself is not const, only the reference to it, so writing through the cast is
    // allowed. Nothing locks the fields: no other thread may read them meanwhile.
    const_cast<ServerSettings&>(instance()).Read();
}

ServerSettings::ServerSettings()
{
    Read();
}

void ServerSettings::Read()
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(kOrganization),
                       QString::fromLatin1(kApplication));
    settings.beginGroup(QStringLiteral("server"));
    api_root_ = WithTrailingSlash(
        settings.value(QStringLiteral("api_root"), QString::fromLatin1(kDefaultApiRoot)).toString());
    // The origin keeps the root's path, the host does not: a root stored with the path /v1 is held
    // as /v1/, and its origin ends in /v1.
    api_origin_ = WithoutTrailingSlash(api_root_);
    api_host_ = QUrl(api_root_).host();
    web_root_ = WithTrailingSlash(
        settings.value(QStringLiteral("web_root"), QString::fromLatin1(kDefaultWebRoot)).toString());
    chat_origin_ = WithoutTrailingSlash(
        settings.value(QStringLiteral("chat_origin"), QString::fromLatin1(kDefaultChatOrigin)).toString());
    // Falls back to the API origin, so api_origin_ has to be set before this.
    edu_origin_ = WithoutTrailingSlash(settings.value(QStringLiteral("edu_origin"), api_origin_).toString());
    upload_host_ = WithoutTrailingSlash(
        settings.value(QStringLiteral("upload_host"), QString::fromLatin1(kDefaultUploadHost)).toString());
    agreement_url_ =
        settings.value(QStringLiteral("agreement_url"), QString::fromLatin1(kDefaultAgreementUrl)).toString();
    ca_certificates_ = settings.value(QStringLiteral("ca_certificates")).toString();
    // One host, or several separated by commas.
    storage_hosts_ = settings.value(QStringLiteral("storage_hosts"), QString::fromLatin1(kDefaultStorageHost))
                         .toStringList();
}

bool ServerSettings::InstallCaCertificates() const
{
    // No file configured is not a failure: the default TLS configuration stays as it is.
    if (ca_certificates_.isEmpty())
        return true;
    const QList<QSslCertificate> cas = LoadTrustedCertificates(ca_certificates_);
    if (cas.isEmpty())
        return false;
    TrustCaCertificates(cas);
    return true;
}
