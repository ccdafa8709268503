/*
 * Puts a view made by the web engine plugin inside an ordinary widget. Calls go down to view_, and
 * the plugin reports back through the WebViewHost overrides, which either re-emit the report as a
 * signal or return a decision on a permission or a certificate. Objects come from Create(),
 * because the constructor uses the engine without a null check.
 */
#include "widgets/web/PlatformWebView.h"

#include "common/Logging.h"
#include "common/WebPageAddress.h"
#include "widgets/web/WebEngineLoader.h"

#include <QSslCertificate>
#include <QSslError>
#include <QVBoxLayout>

PlatformWebView* PlatformWebView::Create(const WebViewOptions& options, QWidget* parent)
{
    WebEngine* engine = LoadWebEngine();
    return engine ? new PlatformWebView(engine, options, parent) : nullptr;
}

// This object is passed twice, as the host that receives the reports and as the parent widget.
PlatformWebView::PlatformWebView(WebEngine* engine, const WebViewOptions& options, QWidget* parent)
    : QWidget(parent), view_(engine->NewView(this, options, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_->Widget());
}

PlatformWebView::~PlatformWebView()
{
    // Left to the QWidget destructor, the view would go only after this class's members and
    // overrides are gone, and a late report would find no complete host.
    delete view_->Widget();
}

void PlatformWebView::Load(const QUrl& address)
{
    view_->Load(address);
}

void PlatformWebView::Unload()
{
    view_->Load(QUrl(QStringLiteral("about:blank")));
}

QUrl PlatformWebView::Url() const
{
    return view_->Url();
}

QString PlatformWebView::Title() const
{
    return view_->Title();
}

bool PlatformWebView::IsOffTheRecord() const
{
    return view_->IsOffTheRecord();
}

void PlatformWebView::SetCookie(const QNetworkCookie& cookie, const QUrl& origin)
{
    view_->SetCookie(cookie, origin);
}

bool PlatformWebView::GrantsFeature(const QUrl& security_origin, const QByteArray& feature)
{
    // Logged before the decision, so refused requests leave a line too.
    qCDebug(lcWidgets) << "feature permission requested by" << WebLogUrl(security_origin)
                       << feature.constData();
    return web_page_address::IsSameOrigin(security_origin, trusted_origin_);
}

bool PlatformWebView::AcceptsCertificate(const QUrl& url, const QList<QSslCertificate>& chain,
                                         bool unknown_authority, const QString& description)
{
    if (unknown_authority) {
        // A working copy, as the chain passed in is const. Site, intermediate and self-signed root
        // become site and intermediate; a lone certificate stays even when it is self-signed.
        QList<QSslCertificate> verified = chain;
        // The root itself is looked up among the trusted CAs.
        while (verified.size() > 1 && verified.last().isSelfSigned())
            verified.removeLast();
        // An empty error list from verify() means the chain holds for this host. Any error falls
        // through to the warning and the refusal.
        if (!verified.isEmpty() && QSslCertificate::verify(verified, url.host()).isEmpty())
            return true;
    }
    qCWarning(lcWidgets) << "web page refused for its certificate:" << WebLogUrl(url) << description;
    return false;
}

QString WebLogUrl(const QUrl& url)
{
    // An address ending in /room?id=5#top is logged as ending in /room.
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}
