/*
 * Runs one flood against the logged-in client and measures how the client bears it. Start asks the
 * platform for the flood over its control API; from then on the event loop drives everything
 * through two timers and one signal. The stall timer measures how late the GUI thread runs, the
 * signal adds up the notices that arrive, and each Sample reads memory and the platform's counts,
 * then lets CheckDone decide whether to finish. A garbage run yields no notices, so a single valid
 * like pushed after the flood marks its end. Finish prints the figures and quits the application.
 */
#include "FloodRun.h"

#include "FakePlatform.h"
#include "ProcessMemory.h"
#include "SoakOutput.h"
#include "common/LoggingFolder.h"
#include "common/SignalForwarder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace {

// Receiver of both the flood's envelopes and the marker like.
constexpr int kDemoUserId = 1001;
constexpr int kSampleEveryMs = 200;
// Period of the stall timer, subtracted from each gap between ticks so that only the lateness
// counts.
constexpr int kStallTickMs = 20;
// Past the flood's end, how long the client may take to show what it took.
constexpr qint64 kDrainBoundMs = 600000;

// The log files of the client and what standard error holds when it is a
// file: "client.log* 3 files, 12000.0 kB; standard error 0.1 kB".
QString LogFigures()
{
    // The wildcard takes in every file whose name starts with client.log, so the sum covers them
    // all and not just the one being written.
    qint64 bytes = 0;
    int files = 0;
    const QDir folder(LogFolder());
    for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("client.log*")}, QDir::Files)) {
        bytes += file.size();
        ++files;
    }
    // The struct keyword is needed because stat also names a function. Standard error has a
    // meaningful size only as a regular file; a terminal, a pipe or /dev/null is reported as "not
    // a file".
    struct stat standard_error {};
    const bool to_file = fstat(STDERR_FILENO, &standard_error) == 0 && S_ISREG(standard_error.st_mode);
    return QStringLiteral("client.log* %1 files, %2 kB; standard error %3")
        .arg(files)
        .arg(double(bytes) / 1e3, 0, 'f', 1)
        .arg(to_file ? QStringLiteral("%1 kB").arg(double(standard_error.st_size) / 1e3, 0, 'f', 1)
                     : QStringLiteral("not a file"));
}

}  // namespace

// Only connects; both timers stay idle until Start, since main builds a FloodRun for an ordinary
// soak too. The platform is held by reference and must outlive this object.
FloodRun::FloodRun(const vltest::FakePlatform& platform, int per_second, int seconds, bool garbage)
    : platform_(platform), per_second_(per_second), seconds_(seconds), garbage_(garbage)
{
    // One signal can carry several notices, so the size of the list is added: a list of 50 counts
    // as 50 received.
    connect(SignalForwarder::instance(), &SignalForwarder::NewMessageList, this,
            [this](const QVector<VLNoticeMessage>& notices) { received_ += notices.size(); });
    sample_timer_.callOnTimeout(this, &FloodRun::Sample);
    // A tick that comes 170 ms after the previous one was held up for 150 ms. The timer fires on
    // this object's thread, so whatever blocks its event loop shows up here.
    stall_timer_.callOnTimeout(this, [this] {
        const qint64 now = clock_.elapsed();
        longest_stall_ms_ = qMax(longest_stall_ms_, now - last_tick_ms_ - kStallTickMs);
        last_tick_ms_ = now;
    });
}

// Takes the figures from before the flood first, so that neither the flood's memory nor its log
// lines are in them. Call it once the client is logged in and connected, as main does through
// WhenFilled.
void FloodRun::Start()
{
    // Finish subtracts this count, so only handshakes made after this point are reported as new
    // connections.
    handshakes_before_ = platform_.Handshakes(QStringLiteral("/chat")).size();
    const MemoryFigures before = ReadMemoryFigures();
    Print(QStringLiteral("flood of up to %1 %2 a second for %3 s; before: %4; log %5")
              .arg(per_second_)
              .arg(garbage_ ? QStringLiteral("envelopes that do not parse") : QStringLiteral("likes"))
              .arg(seconds_)
              .arg(FormatMemoryFigures(before), LogFigures()));
    // Started just before the request, so every later time includes the request itself.
    clock_.start();
    platform_.Control(QStringLiteral("POST"), QStringLiteral("/events/flood"),
                      QJsonObject{{QStringLiteral("nsp"), QStringLiteral("/chat")},
                                  {QStringLiteral("per_second"), per_second_},
                                  {QStringLiteral("seconds"), seconds_},
                                  {QStringLiteral("garbage"), garbage_},
                                  {QStringLiteral("first_id"), 100000000},
                                  {QStringLiteral("receiver"), kDemoUserId},
                                  {QStringLiteral("group"), 301},
                                  {QStringLiteral("activity"), 9001},
                                  {QStringLiteral("author"), 1002}});
    // Set after the request returns; otherwise the time spent in it would count as a stall at the
    // first tick.
    last_tick_ms_ = clock_.elapsed();
    stall_timer_.start(kStallTickMs);
    sample_timer_.start(kSampleEveryMs);
}

// Runs every 200 ms until Finish stops the timer. The platform's counts and its running flag come
// from the same reply, so CheckDone compares the notices with a total that belongs to that state.
void FloodRun::Sample()
{
    const MemoryFigures figures = ReadMemoryFigures();
    // Each peak is kept on its own, so the three may come from different samples, and a spike
    // between two samples goes unseen.
    peak_rss_mb_ = qMax(peak_rss_mb_, figures.rss_mb);
    peak_anonymous_mb_ = qMax(peak_anonymous_mb_, figures.anonymous_mb);
    peak_heap_mb_ = qMax(peak_heap_mb_, figures.heap_in_use_mb);
    const QJsonObject state =
        platform_.Control(QStringLiteral("GET"), QStringLiteral("/events/flood")).toObject();
    // Going through QVariant gives a 64-bit count, where toInt would stop at the range of an int.
    // A missing key reads as 0.
    emitted_ = state.value(QStringLiteral("emitted")).toVariant().toLongLong();
    acked_ = state.value(QStringLiteral("acked")).toVariant().toLongLong();
    // Entered once, because emitting_ never becomes true again: the emission time stays fixed and
    // the marker is pushed a single time. The end is noticed at a sample, so the time can be a
    // sample period or more late.
    if (emitting_ && !state.value(QStringLiteral("running")).toBool()) {
        emitting_ = false;
        emission_ms_ = clock_.elapsed();
        if (garbage_)
            PushMarker();
    }
    // Prints at about one sample in five, the first in each new second: at 3100 ms the seconds are
    // 3 against 2 and a line appears, at 3300 ms they are 3 against 3 and none does.
    if (clock_.elapsed() / 1000 != (clock_.elapsed() - kSampleEveryMs) / 1000)
        Print(QStringLiteral("%1 s  emitted %2  acked %3  received %4  %5")
                  .arg(clock_.elapsed() / 1000, 4)
                  .arg(emitted_, 8)
                  .arg(acked_, 8)
                  .arg(received_, 8)
                  .arg(FormatMemoryFigures(figures)));
    CheckDone();
}

// Ends the flood on the platform, then pushes one well-formed like on the same "/chat" namespace,
// behind the garbage. Its arrival as a notice is what CheckDone waits for.
void FloodRun::PushMarker()
{
    platform_.Control(QStringLiteral("DELETE"), QStringLiteral("/events/flood"));
    const QJsonObject circle{
        {QStringLiteral("activityAuthor"), QJsonObject{{QStringLiteral("id"), kDemoUserId}}},
        {QStringLiteral("groupId"), 301},
        {QStringLiteral("activityId"), 9001}};
    // Same group, activity and author as the flood's request, with an id one below its first_id.
    const QJsonObject like{{QStringLiteral("mode"), QStringLiteral("FANDOM")},
                           {QStringLiteral("likeId"), 99999999},
                           {QStringLiteral("likeAuthor"), QJsonObject{{QStringLiteral("id"), 1002}}},
                           {QStringLiteral("fandomInfo"), circle}};
    const QJsonObject envelope{{QStringLiteral("type"), QStringLiteral("S2C")},
                               {QStringLiteral("version"), QStringLiteral("0.7")},
                               {QStringLiteral("receiverId"), kDemoUserId},
                               {QStringLiteral("zepMsgContent"),
                                QJsonArray{QJsonObject{{QStringLiteral("msgLikeList"), QJsonArray{like}}}}}};
    platform_.Control(QStringLiteral("POST"), QStringLiteral("/events/push"),
                      QJsonObject{{QStringLiteral("nsp"), QStringLiteral("/chat")},
                                  {QStringLiteral("type"), QStringLiteral("comproto.ZEPMSG")},
                                  {QStringLiteral("message"), envelope}});
}

// Does nothing while the platform still emits, as the total is not final. Afterwards it waits for
// that many notices, or for the marker alone, and gives up ten minutes after the emission ended so
// that lost notices cannot hang the run.
void FloodRun::CheckDone()
{
    if (emitting_)
        return;
    // Garbage is neither answered nor shown: once the like pushed after it
    // is, the client has read all of it.
    if (received_ >= (garbage_ ? 1 : emitted_) || clock_.elapsed() - emission_ms_ > kDrainBoundMs)
        Finish();
}

// Reached from within Sample, so the timers are stopped first and no further sample follows the
// final figures.
void FloodRun::Finish()
{
    sample_timer_.stop();
    stall_timer_.stop();
    // Read before the closing requests, which would otherwise lengthen it.
    const qint64 drained_ms = clock_.elapsed();
    platform_.Control(QStringLiteral("DELETE"), QStringLiteral("/events/flood"));
    const int connections = platform_.Handshakes(QStringLiteral("/chat")).size() - handshakes_before_;
    // The rate is emitted likes over emission time: 3000000 in 30000 ms prints 100000 a second. An
    // emission time of zero prints 0 instead of dividing by it.
    Print(QStringLiteral("emitted %1 in %2 s (%3 a second); acknowledged %4; received %5, the last %6 s "
                         "after the first emit")
              .arg(emitted_)
              .arg(double(emission_ms_) / 1000.0, 0, 'f', 1)
              .arg(emission_ms_ > 0 ? double(emitted_) * 1000.0 / double(emission_ms_) : 0.0, 0, 'f', 0)
              .arg(acked_)
              .arg(received_)
              .arg(double(drained_ms) / 1000.0, 0, 'f', 1));
    Print(QStringLiteral("chat connections made during the flood: %1 (0: the connection was kept)")
              .arg(connections));
    Print(QStringLiteral("peak: rss %1  anon %2  heap used %3 MB; longest GUI stall %4 ms")
              .arg(peak_rss_mb_, 0, 'f', 1)
              .arg(peak_anonymous_mb_, 0, 'f', 1)
              .arg(peak_heap_mb_, 0, 'f', 1)
              .arg(longest_stall_ms_));
    Print(QStringLiteral("after: %1").arg(FormatMemoryFigures(ReadMemoryFigures())));
    Print(QStringLiteral("log: %1").arg(LogFigures()));
    QCoreApplication::quit();
}
