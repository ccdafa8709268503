#pragma once

#include "widgets/web/WebEngineInterface.h"

#include <QUrl>
#include <QWidget>

// A page of the platform's web application inside the client, in a web view
// of the web engine plugin on an off-the-record profile of its own (cookies
// and storage in memory only, ending with the view).
//
// Certificates: Chromium trusts only the system's roots, the client also the
// CAs of "server/ca_certificates" (Qt's default TLS configuration). A chain
// that Chromium did not trust is taken only when it verifies against those
// CAs for the page's host name; any other certificate error is refused.
//
// Feature permissions (camera, microphone, screen capture, ...) are granted
// to the trusted origin alone, denied to every other origin, frames of other
// origins included.
class PlatformWebView : public QWidget, private WebViewHost {
    Q_OBJECT

public:
    // A new view, or null (logged) when the web engine cannot be loaded.
    static PlatformWebView* Create(const WebViewOptions& options, QWidget* parent = nullptr);
    ~PlatformWebView() override;

    void Load(const QUrl& address);
    // Unloads the page (its sound, camera and scripts stop): the engine keeps
    // a page on an empty address, so the view turns to the blank page.
    void Unload();
    QUrl Url() const;
    QString Title() const;
    bool IsOffTheRecord() const;
    void SetCookie(const QNetworkCookie& cookie, const QUrl& origin);

    // The origin whose permission requests are granted; empty: none.
    void SetTrustedOrigin(const QUrl& origin) { trusted_origin_ = origin; }
    QUrl TrustedOrigin() const { return trusted_origin_; }

signals:
    void LoadStarted();
    void LoadProgress(int percent);
    void LoadFinished(bool ok);
    void TitleChanged(const QString& title);
    void RenderProcessTerminated();

private:
    PlatformWebView(WebEngine* engine, const WebViewOptions& options, QWidget* parent);

    bool GrantsFeature(const QUrl& security_origin, const QByteArray& feature) override;
    bool AcceptsCertificate(const QUrl& url, const QList<QSslCertificate>& chain, bool unknown_authority,
                            const QString& description) override;
    void OnLoadStarted() override { emit LoadStarted(); }
    void OnLoadProgress(int percent) override { emit LoadProgress(percent); }
    void OnLoadFinished(bool ok) override { emit LoadFinished(ok); }
    void OnTitleChanged(const QString& title) override { emit TitleChanged(title); }
    void OnRenderProcessTerminated() override { emit RenderProcessTerminated(); }

    // A child widget, deleted first by the destructor: its page may still
    // report to the host while it goes.
    WebEngineView* view_;
    QUrl trusted_origin_;
};

// The URL for a log line: scheme, host, port and path; no user info, query or
// fragment, where tokens travel.
QString WebLogUrl(const QUrl& url);
