#include "MediaTls.h"

#include "common/Logging.h"
#include "common/ServerSettings.h"
#include "common/TrustedCertificates.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <QSslCertificate>
#include <QStandardPaths>

namespace {

// mpv takes one CA file: the system CAs and the extra ones together, the list
// start-up parsed. Written anew for each player (the setting may have
// changed), replaced whole, so a player reading it never meets half a file.
// Empty when it cannot be written.
QString WriteCaBundle(const QList<QSslCertificate>& cas)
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
    for (const QSslCertificate& cert : cas)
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
    const TrustedCertificates trusted = LoadTrustedCertificates(ca_file);
    if (trusted.from_file.isEmpty())
        qCWarning(lcMedia) << "MpvObject: no certificate could be read from the CA setting";
    const QString bundle = WriteCaBundle(trusted.all);
    if (bundle.isEmpty())
        qCWarning(lcMedia) << "MpvObject: cannot write the CA bundle; only the system CAs are trusted";
    else
        options.append({QStringLiteral("tls-ca-file"), bundle});
    return options;
}
