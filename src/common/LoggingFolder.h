#pragma once

#include <QString>

// The folder of the client's own log files: its data folder, where the log
// of the client (LogFileSink) and ffmpeg's live-push log lie. Needs the
// application's names (ConfigureApplication).
QString LogFolder();
