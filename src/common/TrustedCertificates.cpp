#include "TrustedCertificates.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSet>
#include <QSslConfiguration>

#include <future>
#include <mutex>
#include <utility>

namespace {

// What identifies the file's content cheaply: a rewritten file is read anew.
QString FileKey(const QString& file)
{
    const QFileInfo info(file);
    return file + QLatin1Char('\n') + QString::number(info.size()) + QLatin1Char('\n') +
           QString::number(info.lastModified().toMSecsSinceEpoch());
}

QList<QSslCertificate> Joined(QList<QSslCertificate> cas, const QList<QSslCertificate>& more)
{
    QSet<QSslCertificate> seen(cas.cbegin(), cas.cend());
    for (const QSslCertificate& cert : more) {
        if (!seen.contains(cert)) {
            seen.insert(cert);
            cas.append(cert);
        }
    }
    return cas;
}

TrustedCertificates Read(const QString& file)
{
    TrustedCertificates trusted;
    trusted.from_file = QSslCertificate::fromPath(file, QSsl::Pem);
    trusted.all = Joined(QSslConfiguration::systemCaCertificates(), trusted.from_file);
    return trusted;
}

struct Cache {
    std::mutex mutex;
    QString key;
    std::shared_future<TrustedCertificates> load;
};

Cache& TheCache()
{
    static Cache cache;
    return cache;
}

std::shared_future<TrustedCertificates> LoadFor(const QString& file)
{
    Cache& cache = TheCache();
    const QString key = FileKey(file);
    std::lock_guard<std::mutex> lock(cache.mutex);
    if (!cache.load.valid() || cache.key != key) {
        cache.key = key;
        cache.load = std::async(std::launch::async, [file] { return Read(file); }).share();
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

TrustedCertificates LoadTrustedCertificates(const QString& file)
{
    if (file.isEmpty())
        return {};
    return LoadFor(file).get();
}

QList<QSslCertificate> JoinedWithTrusted(QList<QSslCertificate> cas, const TrustedCertificates& trusted)
{
    return Joined(std::move(cas), trusted.all);
}
