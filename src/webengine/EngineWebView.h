#pragma once

#include "widgets/web/WebEngineInterface.h"

#include <QWidget>

class QWebEngineProfile;
class QWebEngineView;

// The plugin's view: a Qt WebEngine view on an off-the-record profile of its
// own, laid out to fill this widget.
class EngineWebView final : public QWidget, public WebEngineView {
    Q_OBJECT

public:
    EngineWebView(WebViewHost* host, const WebViewOptions& options, QWidget* parent);
    ~EngineWebView() override;

    QWidget* Widget() override { return this; }
    void Load(const QUrl& address) override;
    QUrl Url() const override;
    QString Title() const override;
    bool IsOffTheRecord() const override;
    void SetCookie(const QNetworkCookie& cookie, const QUrl& origin) override;

private:
    QWebEngineProfile* profile_;
    QWebEngineView* view_;
};
