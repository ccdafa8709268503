// Long lists and memory: the client's main window with many followed circles
// and with a long feed, against the floor of a bare Qt Widgets window with one
// Chinese label, side by side in one run:
//   bench_lists [rounds] [circles]      (defaults 3 and 1000, after one warm-up round)
// The client runs against the local demo platform, logged in as the demo user
// (a saved session), in folders of the benchmark's own, with the shipped
// logging. Two scenes, each on a platform of its own:
//  - many circles: the user follows `circles` circles of the current
//    organisation. Measured from exec: the circle lists built (the client's
//    "MainFormContentWidget::finish" line after the circle-list reply, when no
//    lists were cached; the main window mapped when they were), and the window
//    filled (its last drawing before 500 ms without any, X DAMAGE), with the
//    memory at that point;
//  - the feed: 20 circles and 200 activities in the circle opened first,
//    served in one page (a third of them with photographs); memory once the
//    window has drawn nothing for 1.5 s.
// The client's memory is read once it has asked for no new picture during
// the scene's quiet time as well (cards ask for theirs when they are made).
// The floor is started and measured the same way in every round.

#include "BenchSandbox.h"
#include "ClientPlatform.h"
#include "FakePlatform.h"
#include "MapWatch.h"
#include "ProcessMemory.h"
#include "common/GuidanceFlags.h"
#include "common/MetaTypes.h"
#include "common/constants/AppConstants.h"
#include "mainwindow/OrgGroupListCache.h"
#include "model/VLFavo.h"
#include "network/NetworkManager.h"
#include "session/CurrentUserInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTime>

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr int kMapBoundMs = 30000;
constexpr int kPaintBoundMs = 30000;
constexpr int kListQuietMs = 500;
constexpr int kFeedQuietMs = 1500;
constexpr int kFeedCircles = 20;
constexpr int kFeedActivities = 200;

struct Run {
    double mapped_ms = 0;
    double filled_ms = 0;
    double built_ms = -1;  // the "finish" line, -1 when none came
    double reply_ms = -1;  // the circle-list reply's handler began
    ProcessMemory memory;
    int image_requests = 0;  // portraits and pictures fetched
};

struct Series {
    const char* name;
    QString program;
    bool clear_list_cache;  // and wait for the rows built after the reply
    int quiet_ms;
    QString awaited_path;  // a request the client makes before it is measured
    std::vector<Run> runs;

    template <typename Field>
    double Median(Field field) const
    {
        std::vector<double> values;
        for (const Run& run : runs)
            values.push_back(field(run));
        std::sort(values.begin(), values.end());
        return values.empty() ? 0 : values[values.size() / 2];
    }
};

// Milliseconds from `start` to the wall-clock time "mm:ss.zzz" of the first
// line of the client's log that holds `marker`, or -1.
double LineMs(const QString& log_file, const QTime& start, const QString& marker)
{
    QFile file(log_file);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpression line(QRegularExpression::escape(marker) +
                                  QStringLiteral("\\s+\"?(\\d\\d):(\\d\\d)\\.(\\d\\d\\d)"));
    const QRegularExpressionMatch match = line.match(QString::fromUtf8(file.readAll()));
    if (!match.hasMatch())
        return -1;
    const int in_hour =
        match.captured(1).toInt() * 60000 + match.captured(2).toInt() * 1000 + match.captured(3).toInt();
    const int start_in_hour = start.minute() * 60000 + start.second() * 1000 + start.msec();
    return (in_hour - start_in_hour + 3600000) % 3600000;
}

// Portraits and pictures the client asked the platform for.
int ImageRequestCount(const vltest::FakePlatform& platform)
{
    int count = 0;
    for (const vltest::ReceivedRequest& request : platform.Requests()) {
        count += request.path.startsWith(QLatin1String("/media/pictures/")) ||
                         request.path.startsWith(QLatin1String("/files/demo/"))
                     ? 1
                     : 0;
    }
    return count;
}

// Pictures of cards out of view arrive without drawing anything: waits until
// no new one was asked for during `quiet_ms`.
void WaitForPictures(MapWatch& watch, const vltest::FakePlatform& platform, int quiet_ms)
{
    int seen = ImageRequestCount(platform);
    QElapsedTimer quiet;
    quiet.start();
    QElapsedTimer waited;
    waited.start();
    while (quiet.elapsed() < quiet_ms && waited.elapsed() < kPaintBoundMs) {
        watch.Drain();
        QThread::msleep(100);
        const int now = ImageRequestCount(platform);
        if (now != seen) {
            seen = now;
            quiet.restart();
        }
    }
}

// The client's lines around building the lists from the circle-list reply.
const QString kReplyLine = QStringLiteral("MainFormContentWidget::OnGetMyFavoListRequestFinished");
const QString kBuiltLine = QStringLiteral("MainFormContentWidget::finish");

std::optional<Run> MeasureOnce(MapWatch& watch, const Series& series, vltest::FakePlatform* platform,
                               const QString& log_file)
{
    if (series.clear_list_cache)
        QSettings().remove(org_group_list::kGroup);
    if (platform)
        platform->ClearRequests();
    watch.Drain();
    // The image loader's disk cache lies in the working folder: every run
    // starts with none, so each fetches what it shows.
    const QString folder = log_file + QStringLiteral(".cwd");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(log_file);
    const QTime start = QTime::currentTime();
    QElapsedTimer timer;
    timer.start();
    process.start(series.program, {});
    const std::optional<MapWatch::Mapped> mapped = watch.WaitForMap(kMapBoundMs);
    Run run;
    run.mapped_ms = double(timer.nsecsElapsed()) / 1e6;
    if (mapped && series.clear_list_cache) {
        QElapsedTimer waited;
        waited.start();
        while (LineMs(log_file, start, kBuiltLine) < 0 && waited.elapsed() < kPaintBoundMs) {
            watch.Drain();
            QThread::msleep(10);
        }
    }
    if (mapped && platform && !series.awaited_path.isEmpty()) {
        QElapsedTimer waited;
        waited.start();
        while (platform->Requests(series.awaited_path).isEmpty() && waited.elapsed() < kPaintBoundMs) {
            watch.Drain();
            QThread::msleep(20);
        }
    }
    if (mapped) {
        const std::optional<qint64> painted = watch.WaitForLastPaint(
            mapped->window, series.quiet_ms, kPaintBoundMs, [&timer] { return timer.nsecsElapsed(); });
        run.filled_ms = painted ? double(*painted) / 1e6 : -1;
        if (platform)
            WaitForPictures(watch, *platform, series.quiet_ms);
        run.memory = ReadProcessMemory(mapped->pid ? mapped->pid : process.processId());
        if (!qEnvironmentVariableIsEmpty("BENCH_LISTS_SMAPS")) {
            QFile smaps(qEnvironmentVariable("BENCH_LISTS_SMAPS") + QLatin1Char('/') +
                        QFileInfo(log_file).completeBaseName() + QStringLiteral(".smaps"));
            if (smaps.open(QIODevice::WriteOnly))
                smaps.write(
                    ReadProcFile(mapped->pid ? mapped->pid : process.processId(), QStringLiteral("smaps")));
        }
        // The client restarts itself once when the screens' scale factors
        // change: the mapped window may be the copy's.
        if (mapped->pid && mapped->pid != process.processId())
            ::kill(pid_t(mapped->pid), SIGKILL);
    }
    process.kill();
    process.waitForFinished(5000);
    if (!mapped) {
        std::fprintf(stderr, "%s mapped no window\n", qPrintable(series.program));
        return std::nullopt;
    }
    run.built_ms = LineMs(log_file, start, kBuiltLine);
    run.reply_ms = LineMs(log_file, start, kReplyLine);
    if (platform)
        run.image_requests = ImageRequestCount(*platform);
    return run;
}

// The followed circles of the current user in the order of the reply.
QVector<VLFavo> FollowedCircles()
{
    QNetworkReply* reply = NetworkManager::instance()->GetMyFavoList();
    QVector<VLFavo> circles;
    if (!reply || !QTest::qWaitFor([reply] { return reply->isFinished(); }, 20000))
        return circles;
    for (const QJsonValue& value : QJsonDocument::fromJson(reply->readAll()).array()) {
        const VLFavo favo(value.toObject());
        if (favo.type == QLatin1String("group"))
            circles.append(favo);
    }
    reply->deleteLater();
    return circles;
}

// A demo platform with the demo user logged in and following `circles`
// circles, `activities` of them at the top of the circle the main window
// opens first, all served in one page. Null when it did not start.
std::unique_ptr<vltest::FakePlatform> StartCrowdedPlatform(int circles, int activities)
{
    std::unique_ptr<vltest::FakePlatform> platform = vltest::StartDemoClientPlatform();
    if (!platform || !vltest::LogIntoDemo())
        return nullptr;
    const VLUserInfo user = GetCurrentUserInfo();
    for (const QString& tip : guidance_flags::kTipNames)
        guidance_flags::Dismiss(user.id, tip);
    const QVector<VLFavo> followed = FollowedCircles();
    int first_group = 0;
    for (const VLFavo& favo : followed) {
        if (first_group == 0 && favo.entity.organization == user.organization.id)
            first_group = favo.entity.id;
    }
    QJsonObject crowd{{QStringLiteral("circles"), std::max(0, circles - int(followed.size()))},
                      {QStringLiteral("organization"), user.organization.id},
                      {QStringLiteral("user"), user.id},
                      {QStringLiteral("activities"), activities},
                      {QStringLiteral("group"), first_group}};
    if (activities > 0)
        crowd.insert(QStringLiteral("page_size"), activities);
    if (platform->Control(QStringLiteral("POST"), QStringLiteral("/demo/crowd"), crowd).isUndefined())
        return nullptr;
    return platform;
}

bool RunRounds(MapWatch& watch, std::vector<Series*> series, vltest::FakePlatform* platform, int rounds,
               const QString& log_folder)
{
    for (int round = 0; round <= rounds; ++round) {
        for (Series* one : series) {
            const QString log_file =
                QDir(log_folder)
                    .filePath(
                        QStringLiteral("%1-%2.log").arg(QString::fromLatin1(one->name).left(12)).arg(round));
            const bool client = one->program != QStringLiteral(VL_BENCH_FLOOR_PROGRAM);
            const std::optional<Run> run = MeasureOnce(watch, *one, client ? platform : nullptr, log_file);
            if (!run)
                return false;
            if (round > 0)  // the first round warms the caches and saves the scale factors
                one->runs.push_back(*run);
        }
    }
    return true;
}

void PrintMemory(const Series& one, const Series& floor)
{
    const double rss = one.Median([](const Run& r) { return r.memory.rss_mb; });
    const double floor_rss = floor.Median([](const Run& r) { return r.memory.rss_mb; });
    std::printf("%-34s %7.1f MB (%4.2f) %7.1f MB %7.1f MB %4.0f", one.name, rss, rss / floor_rss,
                one.Median([](const Run& r) { return r.memory.pss_mb; }),
                one.Median([](const Run& r) { return r.memory.anonymous_mb; }),
                one.Median([](const Run& r) { return double(r.memory.threads); }));
}

}  // namespace

int main(int argc, char** argv)
{
    // The client logs as shipped.
    QTemporaryDir sandbox(QDir::tempPath() + QStringLiteral("/bench-lists-XXXXXX"));
    if (!bench::EnterSandbox(sandbox))
        return 1;

    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(kOrganizationName);
    QCoreApplication::setApplicationName(kApplicationName);
    RegisterMetaTypes();
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 3;
    const int circles = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 1000;
    const QString client = qEnvironmentVariableIsEmpty("BENCH_LISTS_CLIENT")
                               ? QStringLiteral(VL_BENCH_CLIENT_PROGRAM)
                               : qEnvironmentVariable("BENCH_LISTS_CLIENT");
    const QString floor_program = QStringLiteral(VL_BENCH_FLOOR_PROGRAM);
    const QString logs = sandbox.filePath(QStringLiteral("logs"));
    QDir().mkpath(logs);

    MapWatch watch;
    if (!watch.IsConnected()) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }

    Series list_floor{"bare window (floor)", floor_program, false, kListQuietMs, {}, {}};
    Series fresh{"circles, no cached lists", client, true, kListQuietMs, {}, {}};
    Series cached{"circles, cached lists", client, false, kListQuietMs, {}, {}};
    {
        std::unique_ptr<vltest::FakePlatform> platform = StartCrowdedPlatform(circles, 0);
        if (!platform) {
            std::fprintf(stderr, "the local platform did not start or take the circles\n");
            return 1;
        }
        if (!RunRounds(watch, {&list_floor, &fresh, &cached}, platform.get(), rounds, logs))
            return 1;
    }
    Series feed_floor{"bare window (floor)", floor_program, false, kFeedQuietMs, {}, {}};
    Series feed{"20 circles, 200 feed cards",        client, false, kFeedQuietMs,
                QStringLiteral("/kqactivity-list/"), {}};
    {
        std::unique_ptr<vltest::FakePlatform> platform = StartCrowdedPlatform(kFeedCircles, kFeedActivities);
        if (!platform) {
            std::fprintf(stderr, "the local platform did not start or take the feed\n");
            return 1;
        }
        if (!RunRounds(watch, {&feed_floor, &feed}, platform.get(), rounds, logs))
            return 1;
    }

    std::printf(
        "%d followed circles; medians of %d rounds; ms from exec; memory at the last drawing\n"
        "before %d ms without any (feed: %d ms); RSS ratio against the bare window\n\n",
        circles, rounds, kListQuietMs, kFeedQuietMs);
    std::printf("%-34s %17s %10s %10s %4s  %s\n", "", "RSS (ratio)", "PSS", "anon", "thr",
                "ms from exec: rows built, window mapped, filled; reply to rows");
    for (const Series* one : {&list_floor, &fresh, &cached}) {
        const double built = one == &fresh    ? one->Median([](const Run& r) { return r.built_ms; })
                             : one == &cached ? one->Median([](const Run& r) { return r.mapped_ms; })
                                              : -1;
        PrintMemory(*one, list_floor);
        std::printf("  %6.0f %6.0f %6.0f; %4.0f  (%d images fetched)\n", built,
                    one->Median([](const Run& r) { return r.mapped_ms; }),
                    one->Median([](const Run& r) { return r.filled_ms; }),
                    one == &fresh ? one->Median([](const Run& r) { return r.built_ms - r.reply_ms; }) : -1,
                    int(one->Median([](const Run& r) { return double(r.image_requests); })));
    }
    std::printf("\nof the feed's RSS: Qt WebEngine's libraries %.1f MB, the software OpenGL driver %.1f MB\n",
                feed.Median([](const Run& r) { return r.memory.webengine_mb; }),
                feed.Median([](const Run& r) { return r.memory.opengl_mb; }));
    std::printf("threads of the last feed run:");
    const QMap<QString, int>& names = feed.runs.back().memory.thread_names;
    for (auto name = names.begin(); name != names.end(); ++name)
        std::printf(" %s x%d", qUtf8Printable(name.key()), name.value());
    std::printf("\n");
    for (const Series* one : {&feed_floor, &feed}) {
        PrintMemory(*one, feed_floor);
        std::printf("  filled %.0f ms (%d images fetched)\n",
                    one->Median([](const Run& r) { return r.filled_ms; }),
                    int(one->Median([](const Run& r) { return double(r.image_requests); })));
    }
    return 0;
}
