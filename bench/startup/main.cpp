// Start-up time of the client against the floor of a bare Qt Widgets window
// with one Chinese label, side by side in one run:
//   bench_startup [rounds]        (default 7, after one warm-up round)
// Each round starts, in turn, the floor, the client without a saved session
// (exec to the login window mapped) and the client with a saved session of the
// demo user (exec to the main window mapped, which start-up opens once the
// server has answered its automatic login). "Mapped" is the X MapNotify of
// the program's first top-level window, watched on the root window the same
// way for all three. The client runs against the local demo platform with its
// CA set in "server/ca_certificates", in settings and data folders of the
// benchmark's own. At the map the benchmark also reads the process's resident
// memory and the shared libraries it has mapped, and it asks the platform when
// the client's first request reached it (the QR code of the login window, the
// organisation list of the automatic login). Figures are medians, printed with
// the machine's load average. BENCH_STARTUP_BEFORE names an earlier build of
// the client, whose two series then run in the same rounds.

#include "BenchSandbox.h"
#include "FakePlatform.h"
#include "LoadAverage.h"
#include "MapWatch.h"
#include "ProcessFigures.h"
#include "common/MetaTypes.h"
#include "common/constants/AppConstants.h"
#include "session/SecretStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kMapBoundMs = 30000;
// A window is filled when its drawing has stopped for this long.
constexpr int kQuietMs = 500;
constexpr int kPaintBoundMs = 15000;
constexpr int kDemoUserId = 1001;

struct Run {
    double ms = 0;                 // exec to mapped
    double filled_ms = 0;          // exec to the last drawing before the window went quiet
    double first_request_ms = -1;  // exec to the platform reading the first request
    QSize size;
    QString title;
    ProcessFigures process;
};

// Starts the program and waits for its first top-level window to be mapped;
// the program (and a copy it started in its place) is then killed. With a
// `first_request` path, also when the platform read the program's first
// request of that path.
std::optional<Run> MeasureOnce(MapWatch& watch, const QString& program, vltest::FakePlatform& platform,
                               const QString& first_request)
{
    watch.Drain();
    if (!first_request.isEmpty())
        platform.ClearRequests();
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    const qint64 started_ms = QDateTime::currentMSecsSinceEpoch();
    timer.start();
    process.start(program, {});
    const std::optional<MapWatch::Mapped> mapped = watch.WaitForMap(kMapBoundMs);
    Run run;
    run.ms = double(timer.nsecsElapsed()) / 1e6;
    if (mapped) {
        const std::optional<qint64> painted = watch.WaitForLastPaint(
            mapped->window, kQuietMs, kPaintBoundMs, [&timer] { return timer.nsecsElapsed(); });
        run.filled_ms = painted ? double(*painted) / 1e6 : -1;
        run.size = mapped->size;
        run.title = mapped->title;
        run.process = ReadProcessFigures(mapped->pid ? mapped->pid : process.processId());
        if (!first_request.isEmpty()) {
            const QList<vltest::ReceivedRequest> requests = platform.Requests(first_request);
            if (!requests.isEmpty())
                run.first_request_ms = double(requests.first().received_ms - started_ms);
        }
        // The client restarts itself once when the screens' scale factors
        // change: the mapped window may be the copy's.
        if (mapped->pid && mapped->pid != process.processId())
            ::kill(pid_t(mapped->pid), SIGKILL);
    }
    process.kill();
    process.waitForFinished(5000);
    if (!mapped) {
        std::fprintf(stderr, "%s mapped no window\n", qPrintable(program));
        return std::nullopt;
    }
    return run;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct Series {
    QString name;
    QString program;
    bool saved_session;
    QString first_request;  // the path of the series' first request; empty: none
    std::vector<Run> runs;

    template <typename Field>
    double MedianOf(Field field) const
    {
        std::vector<double> values;
        for (const Run& run : runs)
            values.push_back(field(run));
        return Median(values);
    }
    double MedianMs() const
    {
        return MedianOf([](const Run& run) { return run.ms; });
    }
    double MedianFilledMs() const
    {
        return MedianOf([](const Run& run) { return run.filled_ms; });
    }
    double MedianFirstRequestMs() const
    {
        return MedianOf([](const Run& run) { return run.first_request_ms; });
    }
    double MedianRssMb() const
    {
        return MedianOf([](const Run& run) { return run.process.rss_mb; });
    }
    double MinMs() const
    {
        return std::min_element(runs.begin(), runs.end(),
                                [](const Run& a, const Run& b) { return a.ms < b.ms; })
            ->ms;
    }
    double MaxMs() const
    {
        return std::max_element(runs.begin(), runs.end(),
                                [](const Run& a, const Run& b) { return a.ms < b.ms; })
            ->ms;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    // The client logs as shipped.
    QTemporaryDir sandbox(QDir::tempPath() + QStringLiteral("/bench-startup-XXXXXX"));
    if (!bench::EnterSandbox(sandbox))
        return 1;

    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(kOrganizationName);
    QCoreApplication::setApplicationName(kApplicationName);
    RegisterMetaTypes();
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 7;

    MapWatch watch;
    if (!watch.IsConnected()) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    vltest::FakePlatform::Options options;
    options.demo = true;
    vltest::FakePlatform platform(options);
    if (!platform.Start()) {
        std::fprintf(stderr, "the local platform did not start\n");
        return 1;
    }

    // BENCH_STARTUP_CLIENT measures another build of the client, e.g. an
    // earlier one for a before-and-after.
    const QString client = qEnvironmentVariableIsEmpty("BENCH_STARTUP_CLIENT")
                               ? QStringLiteral(VL_BENCH_CLIENT_PROGRAM)
                               : qEnvironmentVariable("BENCH_STARTUP_CLIENT");
    const QString login_request = QStringLiteral("/kqqrcode-login/");
    const QString auto_login_request = QStringLiteral("/kqorg-mine-organization/");
    std::vector<Series> series = {
        {QStringLiteral("bare window (floor)"), QStringLiteral(VL_BENCH_FLOOR_PROGRAM), false, QString(), {}},
        {QStringLiteral("login window"), client, false, login_request, {}},
        {QStringLiteral("main window, saved session"), client, true, auto_login_request, {}}};
    const QString before = qEnvironmentVariable("BENCH_STARTUP_BEFORE");
    if (!before.isEmpty()) {
        series.push_back({QStringLiteral("login window, before"), before, false, login_request, {}});
        series.push_back({QStringLiteral("main window, before"), before, true, auto_login_request, {}});
    }
    const QString load_at_start = bench::LoadAverage();
    for (int round = 0; round <= rounds; ++round) {
        for (Series& one : series) {
            if (one.saved_session)
                bench::SaveDemoSession(kDemoUserId, false);
            else
                bench::RemoveSavedSession();
            const std::optional<Run> run = MeasureOnce(watch, one.program, platform, one.first_request);

            if (!run)
                return 1;
            if (round > 0)  // the first round warms the caches and saves the scale factors
                one.runs.push_back(*run);
        }
    }

    const Series& floor = series[0];
    std::printf(
        "exec to the first top-level window mapped (X MapNotify) and to its last drawing before %d ms\n"
        "without any (X DAMAGE): filled; ratios against the bare window mapped; 1st request: exec to the\n"
        "platform reading the first request; medians of %d rounds, the series interleaved in each\n"
        "load average (1, 5, 15 min): %s at the start, %s at the end\n\n",
        kQuietMs, rounds, qPrintable(load_at_start), qPrintable(bench::LoadAverage()));
    std::printf("%-28s %9s %15s %6s %9s %6s %8s %7s %5s %4s  %s\n", "", "mapped", "spread", "ratio", "filled",
                "ratio", "1st req", "RSS", "libs", "mpv", "window");
    for (const Series& one : series) {
        const Run& last = one.runs.back();
        const double first_request = one.MedianFirstRequestMs();
        std::printf(
            "%-28s %6.0f ms %6.0f-%4.0f ms %6.2f %6.0f ms %6.2f %8s %4.0f MB %5d %4s  %dx%d \"%s\"\n",
            qUtf8Printable(one.name), one.MedianMs(), one.MinMs(), one.MaxMs(),
            one.MedianMs() / floor.MedianMs(), one.MedianFilledMs(), one.MedianFilledMs() / floor.MedianMs(),
            first_request < 0 ? "-" : qPrintable(QStringLiteral("%1 ms").arg(first_request, 0, 'f', 0)),
            one.MedianRssMb(), last.process.shared_libraries, last.process.maps_libmpv ? "yes" : "no",
            last.size.width(), last.size.height(), qUtf8Printable(last.title));
    }
    return 0;
}
