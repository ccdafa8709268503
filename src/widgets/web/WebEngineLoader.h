#pragma once

class WebEngine;

// The web engine plugin (common/ClientPlugin), loaded on the first call; null
// when it cannot be loaded. GUI thread only.
WebEngine* LoadWebEngine();
