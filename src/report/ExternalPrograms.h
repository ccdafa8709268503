#pragma once

#include <QString>

// The external programs of live reports, settings of the group "programs"
// (read on each call, so a test may point them elsewhere): "ffmpeg", which
// pushes the live audio, and "ping", which measures the connectivity. Both
// default to the programs of that name on the search path.
QString FfmpegProgram();
QString PingProgram();
