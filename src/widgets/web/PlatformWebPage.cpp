/*
 * Answers two questions the web engine puts to a page: whether an origin may use a feature such as
 * the camera, decided by comparing it with the trusted origin, and whether a certificate error may
 * be passed over, decided by checking the chain again with Qt. Addresses are logged through
 * WebLogUrl() in both cases.
 */
#include "widgets/web/PlatformWebPage.h"

#include "common/Logging.h"
#include "common/WebPageAddress.h"

#include <QMetaEnum>
#include <QSslCertificate>
#include <QWebEngineCertificateError>
#include <QWebEngineView>

PlatformWebPage::PlatformWebPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent)
{
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            &PlatformWebPage::OnFeaturePermissionRequested);
}

void PlatformWebPage::OnFeaturePermissionRequested(const QUrl& security_origin,
                                                   QWebEnginePage::Feature feature)
{
    qCDebug(lcWidgets) << "feature permission requested by" << WebLogUrl(security_origin)
                       << QMetaEnum::fromType<QWebEnginePage::Feature>().valueToKey(feature);
    const bool trusted = web_page_address::IsSameOrigin(security_origin, trusted_origin_);
    // A refusal is sent as explicitly as a grant, so the page's request does not stay open.
    setFeaturePermission(
        security_origin, feature,
        trusted ? QWebEnginePage::PermissionGrantedByUser : QWebEnginePage::PermissionDeniedByUser);
}

bool PlatformWebPage::certificateError(const QWebEngineCertificateError& error)
{
    // Other errors, such as an expired certificate or a wrong host name, skip the second check and
    // are refused.
    if (error.isOverridable() && error.error() == QWebEngineCertificateError::CertificateAuthorityInvalid) {
        // A chain of site, intermediate and self-signed root is cut to site and intermediate. A
        // single self-signed certificate is kept, so there is still something to verify.
        QList<QSslCertificate> chain = error.certificateChain();
        // The root itself is looked up among the trusted CAs.
        while (chain.size() > 1 && chain.last().isSelfSigned())
            chain.removeLast();
        // verify() returns the errors it found, so an empty result means success; passing the host
        // makes it check the name as well.
        if (!chain.isEmpty() && QSslCertificate::verify(chain, error.url().host()).isEmpty())
            return true;
    }
    qCWarning(lcWidgets) << "web page refused for its certificate:" << WebLogUrl(error.url())
                         << error.errorDescription();
    return false;
}

QString WebLogUrl(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

void UnloadWebPage(QWebEngineView* view)
{
    view->load(QUrl(QStringLiteral("about:blank")));
}
