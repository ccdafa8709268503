#pragma once

class WebEngine;

// The web engine plugin, loaded on the first call and kept for the rest of
// the run; null (logged once) when it cannot be loaded. The plugin is looked
// for in the folder VL_WEB_ENGINE_PLUGIN_FOLDER of each of Qt's library
// paths: beside the executable, in QT_PLUGIN_PATH and in Qt's own plugin
// folder. GUI thread only.
WebEngine* LoadWebEngine();
