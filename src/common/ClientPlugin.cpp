/*
 * Tries the plugin folder under each Qt library path in turn and returns the root object of the
 * first plugin that both declares the wanted interface and loads. Each rejected file leaves its
 * reason for the final warning.
 */
#include "common/ClientPlugin.h"

#include "common/Logging.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonObject>
#include <QPluginLoader>

QObject* LoadClientPlugin(const QString& file, const char* iid)
{
    const QString relative = QStringLiteral(VL_CLIENT_PLUGIN_FOLDER "/") + file;
    QStringList problems;
    for (const QString& folder : QCoreApplication::libraryPaths()) {
        const QString path = folder + QLatin1Char('/') + relative;
        if (!QFileInfo::exists(path))
            continue;
        // Never unloaded: the libraries' threads run until the program ends.
        auto* loader = new QPluginLoader(path, QCoreApplication::instance());
        // The metadata is read without loading the library, so a file with another IID is turned
        // down before its code runs.
        if (loader->metaData().value(QStringLiteral("IID")).toString() == QLatin1String(iid)) {
            if (QObject* root = loader->instance()) {
                qCDebug(lcApp) << "plugin loaded from" << path;
                return root;
            }
        }
        problems.append(path + QStringLiteral(": ") + loader->errorString());
        delete loader;
    }
    qCWarning(lcApp) << "plugin" << relative << "not found or unusable in" << QCoreApplication::libraryPaths()
                     << problems;
    return nullptr;
}
