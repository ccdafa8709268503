#pragma once

// The web engine lives in a plugin of its own (src/webengine), loaded when the
// first web view is made, so that a start maps none of Qt WebEngine's
// libraries. The client and the plugin share only the abstract classes of
// this header: the plugin needs no symbol of the client and the client none
// of Qt WebEngine. Every decision about a page (which origin gets devices,
// which certificate passes) is the client's, through WebViewHost.

#include <QByteArray>
#include <QList>
#include <QNetworkCookie>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <QtPlugin>

class QWidget;

// What a view asks of the widget that owns it; called on the GUI thread.
class WebViewHost {
public:
    // A page of security_origin asks for a device or the screen (feature:
    // the engine's name of it, for the log).
    virtual bool GrantsFeature(const QUrl& security_origin, const QByteArray& feature) = 0;
    // The engine refused the certificate chain of url. unknown_authority:
    // the only fault is an issuer the engine does not trust, and the user
    // may override it. Returns true to take the page all the same.
    virtual bool AcceptsCertificate(const QUrl& url, const QList<QSslCertificate>& chain,
                                    bool unknown_authority, const QString& description) = 0;
    virtual void OnLoadStarted() = 0;
    virtual void OnLoadProgress(int percent) = 0;
    virtual void OnLoadFinished(bool ok) = 0;
    virtual void OnTitleChanged(const QString& title) = 0;
    virtual void OnRenderProcessTerminated() = 0;

protected:
    ~WebViewHost() = default;
};

struct WebViewOptions {
    // Pages may ask to share the screen (meetings).
    bool screen_capture = false;
};

// One web view on an off-the-record profile of its own: cookies and storage
// live in memory only and end with the view. Plugins and insecure content
// are off. The object is its widget (Widget()) and goes with it.
class WebEngineView {
public:
    virtual QWidget* Widget() = 0;
    virtual void Load(const QUrl& address) = 0;
    virtual QUrl Url() const = 0;
    virtual QString Title() const = 0;
    virtual bool IsOffTheRecord() const = 0;
    // Puts a cookie into the view's store for the pages of origin.
    virtual void SetCookie(const QNetworkCookie& cookie, const QUrl& origin) = 0;

protected:
    ~WebEngineView() = default;
};

// The plugin's root object.
class WebEngine {
public:
    // A new view whose page reports to host; host must outlive it.
    virtual WebEngineView* NewView(WebViewHost* host, const WebViewOptions& options, QWidget* parent) = 0;

protected:
    ~WebEngine() = default;
};

#define VL_WEB_ENGINE_IID "org.velora.client.WebEngine/1"
Q_DECLARE_INTERFACE(WebEngine, VL_WEB_ENGINE_IID)
