// QSslSocket's static adders are Qt 5.15's only way to add CAs to the default
// TLS configuration and keep its on-demand lookup of the system store: every
// QSslConfiguration setter of CAs turns that lookup off, and the system CAs
// would then have to be parsed into the list (some 290 certificates, 150 to
// 250 ms here). They are deprecated for that setter, so this file alone lets
// Qt declare them.
#undef QT_DISABLE_DEPRECATED_BEFORE
#define QT_DISABLE_DEPRECATED_BEFORE 0x050E00

#include "TrustedCertificates.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSslConfiguration>
#include <QSslSocket>

#include <future>
#include <mutex>

namespace {

// What identifies the file's content cheaply: a rewritten file is read anew.
QString FileKey(const QString& file)
{
    const QFileInfo info(file);
    return file + QLatin1Char('\n') + QString::number(info.size()) + QLatin1Char('\n') +
           QString::number(info.lastModified().toMSecsSinceEpoch());
}

struct Cache {
    std::mutex mutex;
    QString key;
    std::shared_future<QList<QSslCertificate>> load;
};

Cache& TheCache()
{
    static Cache cache;
    return cache;
}

std::shared_future<QList<QSslCertificate>> LoadFor(const QString& file)
{
    Cache& cache = TheCache();
    const QString key = FileKey(file);
    std::lock_guard<std::mutex> lock(cache.mutex);
    if (!cache.load.valid() || cache.key != key) {
        cache.key = key;
        cache.load = std::async(std::launch::async, [file] {
                         return QSslCertificate::fromPath(file, QSsl::Pem);
                     }).share();
    }
    return cache.load;
}

}  // namespace

TrustedCertificatesLoad::TrustedCertificatesLoad(const QString& file) : file_(file)
{
    if (!file_.isEmpty())
        LoadFor(file_);
}

TrustedCertificatesLoad::~TrustedCertificatesLoad()
{
    LoadTrustedCertificates(file_);
}

QList<QSslCertificate> LoadTrustedCertificates(const QString& file)
{
    if (file.isEmpty())
        return {};
    return LoadFor(file).get();
}

void TrustCaCertificates(const QList<QSslCertificate>& cas)
{
    const QList<QSslCertificate> held = QSslConfiguration::defaultConfiguration().caCertificates();
    QList<QSslCertificate> added;
    for (const QSslCertificate& ca : cas) {
        if (!held.contains(ca) && !added.contains(ca))
            added.append(ca);
    }
    if (added.isEmpty())
        return;
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QSslSocket::addDefaultCaCertificates(added);
    QT_WARNING_POP
}
