#include "widgets/web/WebEngineLoader.h"

#include "common/ClientPlugin.h"
#include "widgets/gl/SharedGlContext.h"
#include "widgets/web/WebEngineInterface.h"

namespace {

WebEngine* LoadOnce()
{
    // Qt WebEngine draws through the shared context from its start on.
    EnsureSharedGlContext();
    return qobject_cast<WebEngine*>(
        LoadClientPlugin(QStringLiteral(VL_WEB_ENGINE_PLUGIN_FILE), VL_WEB_ENGINE_IID));
}

}  // namespace

WebEngine* LoadWebEngine()
{
    static WebEngine* const engine = LoadOnce();
    return engine;
}
