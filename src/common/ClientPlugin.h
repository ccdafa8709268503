#pragma once

#include <QString>

class QObject;

// The client's plugins: Qt plugins built into the folder
// VL_CLIENT_PLUGIN_FOLDER beside the executable, which hold the libraries only
// some forms need (Qt WebEngine, Qt Multimedia), so that a start maps none of
// them. Each is loaded on first use and stays loaded for the rest of the run.

// The root object of the plugin `file`, looked for in the plugin folder of
// each of Qt's library paths (beside the executable, in QT_PLUGIN_PATH and
// in Qt's own plugin folder), when it declares the interface `iid`; null,
// logged, otherwise. GUI thread only.
QObject* LoadClientPlugin(const QString& file, const char* iid);
