#pragma once

#include <QUrl>
#include <QWebEnginePage>

class QWebEngineProfile;

// A page of the platform's web application inside the client.
//
// Certificates: Chromium trusts only the system's roots, the client also the
// CAs of "server/ca_certificates" (Qt's default TLS configuration). A chain
// that Chromium did not trust is taken only when it verifies against those
// CAs for the page's host name; any other certificate error is refused.
//
// Feature permissions (camera, microphone, screen capture, ...) are granted
// to the trusted origin alone, denied to every other origin, frames of other
// origins included.
class PlatformWebPage : public QWebEnginePage {
    Q_OBJECT

public:
    explicit PlatformWebPage(QWebEngineProfile* profile, QObject* parent = nullptr);

    // The origin whose permission requests are granted; empty: none.
    void SetTrustedOrigin(const QUrl& origin) { trusted_origin_ = origin; }
    QUrl TrustedOrigin() const { return trusted_origin_; }

protected:
    bool certificateError(const QWebEngineCertificateError& error) override;

private:
    void OnFeaturePermissionRequested(const QUrl& security_origin, QWebEnginePage::Feature feature);

    QUrl trusted_origin_;
};

class QWebEngineView;

// Unloads the page a view shows (its sound, camera and scripts stop): the web
// engine keeps a page on an empty address, so the view turns to the blank page.
void UnloadWebPage(QWebEngineView* view);

// The URL for a log line: scheme, host, port and path; no user info, query or
// fragment, where tokens travel.
QString WebLogUrl(const QUrl& url);
