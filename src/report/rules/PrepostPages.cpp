/*
 * Builds the https address and the local file names of one page of a stored document, and tests
 * whether an address lies on a known storage host. The functions share no state, and PageAddress
 * does not run the host test itself, so a caller has to do both.
 */
#include "PrepostPages.h"

namespace prepost_pages {

QUrl PageAddress(const QString& document_url, int page_number)
{
    if (document_url.isEmpty() || page_number < 1)
        return QUrl();
    QUrl address(document_url + QStringLiteral("/PDF/") + QString::number(page_number), QUrl::TolerantMode);
    if (address.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0)
        address.setScheme(QStringLiteral("https"));
    return address;
}

bool IsStorageAddress(const QUrl& address, const QStringList& storage_hosts)
{
    if (!address.isValid() || address.scheme() != QLatin1String("https") || !address.userInfo().isEmpty())
        return false;
    const QString host = address.host();
    // Refused before the loop, so that a blank entry in the host list cannot match.
    if (host.isEmpty())
        return false;
    for (const QString& storage_host : storage_hosts) {
        if (host.compare(storage_host.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString PagePdfName(int page_number)
{
    return QString::number(page_number) + QStringLiteral(".pdf");
}

QString PageImageName(int page_number)
{
    return QString::number(page_number) + QStringLiteral(".png");
}

}  // namespace prepost_pages
