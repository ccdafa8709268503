#pragma once

#include "FakePlatform.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace reporttest {

constexpr int kWaitMs = 40000;

// A PDF of `pages` pages made by Qt's PDF writer; the first page leaves its
// margins unpainted. Its path under the sandbox.
QString WriteReportPdf(const QString& name, int pages);

// A loopback RTMP receiver of the platform: its address and the FLV file that
// it writes.
struct RtmpReceiver {
    QString url;
    QString file;
};
RtmpReceiver StartRtmpReceiver(const vltest::FakePlatform& platform);
// The receiver's state: "size", "exited", "code".
QJsonObject ReceiverState(const vltest::FakePlatform& platform, const QString& url);

// ffprobe's word on a media file: "format" and "streams" as JSON.
QJsonObject Probe(const QString& file);

// The lines of ffmpeg.log, empty when there is none.
QStringList FfmpegLogLines();

}  // namespace reporttest
