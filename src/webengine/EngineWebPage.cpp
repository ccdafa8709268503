/*
 * Passes the engine's permission requests and certificate errors to the host and turns its yes or
 * no into the engine's answer. The page decides nothing itself and uses the host pointer
 * unchecked, so the host must be valid whenever the engine asks.
 */
#include "EngineWebPage.h"

#include "widgets/web/WebEngineInterface.h"

#include <QMetaEnum>
#include <QWebEngineCertificateError>

EngineWebPage::EngineWebPage(WebViewHost* host, QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent), host_(host)
{
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            &EngineWebPage::OnFeaturePermissionRequested);
}

void EngineWebPage::OnFeaturePermissionRequested(const QUrl& security_origin, QWebEnginePage::Feature feature)
{
    // The host gets the enumerator's name as text; a value without a key gives an empty name.
    const QByteArray name = QMetaEnum::fromType<QWebEnginePage::Feature>().valueToKey(feature);
    setFeaturePermission(security_origin, feature,
                         host_->GrantsFeature(security_origin, name)
                             ? QWebEnginePage::PermissionGrantedByUser
                             : QWebEnginePage::PermissionDeniedByUser);
}

bool EngineWebPage::certificateError(const QWebEngineCertificateError& error)
{
    // Both conditions must hold: an expired certificate, for instance, reaches the host with false
    // here.
    const bool unknown_authority =
        error.isOverridable() && error.error() == QWebEngineCertificateError::CertificateAuthorityInvalid;
    return host_->AcceptsCertificate(error.url(), error.certificateChain(), unknown_authority,
                                     error.errorDescription());
}
