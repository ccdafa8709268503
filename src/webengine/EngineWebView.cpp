/*
 * Wraps a web view, its page and a private profile in one widget. Calls go down to the view or the
 * profile's cookie store, and the view's load, title and render process signals go up to the host.
 * The settings are put on the profile before the page is made on it.
 */
#include "EngineWebView.h"

#include "EngineWebPage.h"

#include <QVBoxLayout>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

EngineWebView::EngineWebView(WebViewHost* host, const WebViewOptions& options, QWidget* parent)
    : QWidget(parent), profile_(new QWebEngineProfile), view_(new QWebEngineView)
{
    // A profile without a storage name is off the record.
    QWebEngineSettings* settings = profile_->settings();
    settings->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, options.screen_capture);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
    // The view is the page's parent, so deleting the view takes the page along.
    view_->setPage(new EngineWebPage(host, profile_, view_));

    // The lambdas hold the bare host pointer, so the host must outlive these connections, which
    // end with the view or this widget.
    connect(view_, &QWebEngineView::loadStarted, this, [host] { host->OnLoadStarted(); });
    connect(view_, &QWebEngineView::loadProgress, this,
            [host](int percent) { host->OnLoadProgress(percent); });
    connect(view_, &QWebEngineView::loadFinished, this, [host](bool ok) { host->OnLoadFinished(ok); });
    connect(view_, &QWebEngineView::titleChanged, this,
            [host](const QString& title) { host->OnTitleChanged(title); });
    connect(view_, &QWebEngineView::renderProcessTerminated, this,
            [host] { host->OnRenderProcessTerminated(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
}

EngineWebView::~EngineWebView()
{
    // The page goes before the profile it runs on.
    delete view_;
    // The profile was made without a parent, so nothing else deletes it.
    delete profile_;
}

void EngineWebView::Load(const QUrl& address)
{
    view_->load(address);
}

QUrl EngineWebView::Url() const
{
    return view_->url();
}

QString EngineWebView::Title() const
{
    return view_->title();
}

bool EngineWebView::IsOffTheRecord() const
{
    return view_->page()->profile()->isOffTheRecord();
}

void EngineWebView::SetCookie(const QNetworkCookie& cookie, const QUrl& origin)
{
    // The store belongs to this view's profile, so cookies set here don't reach other views.
    profile_->cookieStore()->setCookie(cookie, origin);
}
