#include "widgets/web/WebEngineLoader.h"

#include "common/ClientPlugin.h"
#include "widgets/gl/SharedGlContext.h"
#include "widgets/web/WebEngineInterface.h"

WebEngine* LoadWebEngine()
{
    // Qt WebEngine draws through the shared context from its start on.
    static WebEngine* const engine = (EnsureSharedGlContext(), qobject_cast<WebEngine*>(LoadClientPlugin(
                                                                   QStringLiteral(VL_WEB_ENGINE_PLUGIN_FILE),
                                                                   VL_WEB_ENGINE_IID)));
    return engine;
}
