#include "widgets/web/WebEngineLoader.h"

#include "common/Logging.h"
#include "widgets/web/WebEngineInterface.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPluginLoader>

namespace {

WebEngine* Load()
{
    const QString file = QStringLiteral(VL_WEB_ENGINE_PLUGIN_FOLDER "/" VL_WEB_ENGINE_PLUGIN_FILE);
    QStringList errors;
    for (const QString& folder : QCoreApplication::libraryPaths()) {
        const QString path = folder + QLatin1Char('/') + file;
        if (!QFileInfo::exists(path))
            continue;
        // Never unloaded: the engine's threads run until the program ends.
        auto* loader = new QPluginLoader(path, qApp);
        if (WebEngine* engine = qobject_cast<WebEngine*>(loader->instance())) {
            qCDebug(lcWidgets) << "web engine loaded from" << path;
            return engine;
        }
        errors.append(loader->errorString());
        delete loader;
    }
    qCWarning(lcWidgets) << "the web engine cannot be loaded:" << file << "not found or unusable in"
                         << QCoreApplication::libraryPaths() << errors;
    return nullptr;
}

}  // namespace

WebEngine* LoadWebEngine()
{
    static WebEngine* const engine = Load();
    return engine;
}
