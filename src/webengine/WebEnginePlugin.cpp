/*
 * Makes a new view per call, owned by the given parent.
 */
#include "WebEnginePlugin.h"

#include "EngineWebView.h"

WebEngineView* WebEnginePlugin::NewView(WebViewHost* host, const WebViewOptions& options, QWidget* parent)
{
    return new EngineWebView(host, options, parent);
}
