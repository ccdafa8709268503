#pragma once

#include "widgets/web/WebEngineInterface.h"

#include <QObject>

// The plugin's root object: makes the client's web views.
class WebEnginePlugin : public QObject, public WebEngine {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VL_WEB_ENGINE_IID)
    Q_INTERFACES(WebEngine)

public:
    WebEngineView* NewView(WebViewHost* host, const WebViewOptions& options, QWidget* parent) override;
};
