#include "MediaTls.h"

#include "common/Logging.h"
#include "common/ServerSettings.h"
#include "common/TrustedCertificates.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <QSslCertificate>
#include <QStandardPaths>

namespace {

// The system store's bundle, which mpv's TLS library trusts by default.
const char kSystemBundle[] = "/etc/ssl/certs/ca-certificates.crt";

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// mpv takes one CA file, which replaces its TLS library's own store: the
// system bundle as it is on disk (nothing is parsed) and the extra CAs after
// it. Written anew for each player (the setting may have changed), replaced
// whole, so a player reading it never meets half a file. Empty when it
// cannot be written.
QString WriteCaBundle(const QList<QSslCertificate>& extra_cas)
{
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return QString();
    const QString path = QDir(folder).filePath(QStringLiteral("media-ca-bundle.pem"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    QByteArray system = ReadFile(QString::fromLatin1(kSystemBundle));
    if (!system.isEmpty() && !system.endsWith('\n'))
        system += '\n';
    file.write(system);
    for (const QSslCertificate& cert : extra_cas)
        file.write(cert.toPem());
    return file.commit() ? path : QString();
}

}  // namespace

MpvController::OptionList MediaTlsOptions()
{
    MpvController::OptionList options = {{QStringLiteral("tls-verify"), QStringLiteral("yes")}};
    const QString ca_file = ServerSettings::instance().CaCertificatesFile();
    if (ca_file.isEmpty())
        return options;  // the TLS library's own system store
    const QList<QSslCertificate> extra_cas = LoadTrustedCertificates(ca_file);
    if (extra_cas.isEmpty())
        qCWarning(lcMedia) << "MpvObject: no certificate could be read from the CA setting";
    const QString bundle = WriteCaBundle(extra_cas);
    if (bundle.isEmpty())
        qCWarning(lcMedia) << "MpvObject: cannot write the CA bundle; only the system CAs are trusted";
    else
        options.append({QStringLiteral("tls-ca-file"), bundle});
    return options;
}
