#pragma once

#include <QWebEnginePage>

class WebViewHost;

// A page that leaves its decisions to the view's host: feature permissions
// (camera, microphone, screen capture, ...) per requesting origin, frames of
// other origins included, and certificates the engine refused.
class EngineWebPage : public QWebEnginePage {
    Q_OBJECT

public:
    EngineWebPage(WebViewHost* host, QWebEngineProfile* profile, QObject* parent);

protected:
    bool certificateError(const QWebEngineCertificateError& error) override;

private:
    void OnFeaturePermissionRequested(const QUrl& security_origin, QWebEnginePage::Feature feature);

    WebViewHost* host_;
};
