#pragma once

#include "FakePlatform.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QString>
#include <QStringList>

#include <string>

#include "veloraedu.pb.h"

namespace reporttest {

constexpr int kWaitMs = 40000;
// The logged-in presenter of the report tests: 王老师.
constexpr int kPresenter = 4242;

// Saves the presenter's session, as a login does.
void SavePresenter();
// Connects the socket client as the presenter, until the platform's
// classroom server has it.
bool ConnectClassroom(const vltest::FakePlatform& platform);

// The lower-case hexadecimal MD5 of a file.
QString Md5Of(const QString& path);

// A PDF of `pages` pages made by Qt's PDF writer; the first page leaves its
// margins unpainted. Its path under the sandbox.
QString WriteReportPdf(const QString& name, int pages);
// How many documents made by WriteReportPdf this process holds open: an
// opened document keeps its file open until it is deleted.
int OpenReportPdfs();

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

// The classroom envelopes the platform's "/edu" server received, in order.
QList<eduproto::VLEDUMSG> EduEnvelopes(const vltest::FakePlatform& platform);
// Whether a bullet of that content reached it.
bool HasBullet(const vltest::FakePlatform& platform, const std::string& content);
// How many events of that type reached it.
int CountEvents(const vltest::FakePlatform& platform, int type);
// The target slide indexes of the slide jumps that reached it, in order.
QList<int> SlideJumps(const vltest::FakePlatform& platform);

// The lines of ffmpeg.log, empty when there is none.
QStringList FfmpegLogLines();

// True when the spy caught nothing within `ms`: for what must not follow a
// reply that the platform delays, while it arrives.
bool StaysQuiet(const QSignalSpy& spy, int ms = 4000);
// Answers the next question; when `late_reply`, only after the spy stayed
// quiet with the question open, while the delayed reply arrives.
void AnswerNextOnceQuiet(int answer, bool late_reply, const QSignalSpy& spy);

}  // namespace reporttest
