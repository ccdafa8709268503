#include "widgets/web/WebEngineLoader.h"

#include "common/ClientPlugin.h"
#include "widgets/web/WebEngineInterface.h"

WebEngine* LoadWebEngine()
{
    static WebEngine* const engine = qobject_cast<WebEngine*>(
        LoadClientPlugin(QStringLiteral(VL_WEB_ENGINE_PLUGIN_FILE), VL_WEB_ENGINE_IID));
    return engine;
}
