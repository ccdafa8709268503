// Chat dispatch throughput and latency, our client against the official
// JavaScript client (socket.io-client from tests/fakeplatform) on the same
// stream from the same server:
//   bench_chat [burst_count] [rounds]
// In a round each client connects, takes a warm-up stream of 2000 envelopes
// that is not measured, then `burst_count` envelopes (default 10000) as fast
// as the server emits them, then 2000 paced at one every 2 ms, and
// disconnects; the clients take turns, the first of a round alternating.
// Both are one process for the whole run. Each envelope carries a circle
// activity that mentions the user, a comment and a like. An envelope has
// arrived when its acknowledgement has been sent and its counts and notices
// are there: for our client on the GUI thread (the SignalForwarder signals),
// for the JavaScript client in its handler. Times are the monotonic clock,
// shared by both processes; figures are medians over the rounds (default 3).
// Our client's log lines go where the client writes them, to standard
// error, which is a file here: bench-chat-client.log in the working folder.

#include "JsClient.h"
#include "Stats.h"
#include "StreamServer.h"

#include "common/Logging.h"
#include "common/MetaTypes.h"
#include "common/ServerSettings.h"
#include "common/SignalForwarder.h"
#include "realtime/VLSocketClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

constexpr qint64 kFirstId = 1000000;  // envelopes.js
constexpr int kPacedCount = 2000;
constexpr int kPacedIntervalMs = 2;
constexpr int kWarmUpCount = 2000;
constexpr int kBoundMs = 60000;
constexpr char kLogFile[] = "bench-chat-client.log";

// The terminal, for the benchmark's own words; standard error is the log file.
std::FILE* console = stderr;

qint64 MonotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The client's standard error to a file, as a user's would be (the client
// writes its log lines there with Qt's own handler); the benchmark's own
// messages stay on the terminal.
bool LogToFile()
{
    const int terminal = dup(STDERR_FILENO);
    std::FILE* file = std::fopen(kLogFile, "w");
    if (terminal < 0 || !file || dup2(fileno(file), STDERR_FILENO) < 0)
        return false;
    std::fclose(file);
    console = fdopen(terminal, "w");
    setvbuf(console, nullptr, _IONBF, 0);
    return console != nullptr;
}

bool WaitUntil(const std::function<bool()>& done, int bound_ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > bound_ms)
            return false;
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// The first item id of the next stream of `count` envelopes: every stream
// brings items of its own, which the clients have not handled before.
qint64 NextFirstId(int count)
{
    static qint64 next = kFirstId;
    const qint64 first = next;
    next += count;
    return first;
}

// Arrivals of our client's results on the GUI thread.
struct GuiArrivals {
    std::vector<qint64> notices_ns;
    qint64 first_id = kFirstId;
    int counts = 0;
    int arrived = 0;

    void Reset(int count, qint64 first)
    {
        notices_ns.assign(static_cast<size_t>(count), 0);
        first_id = first;
        counts = 0;
        arrived = 0;
    }
};

bool RunOurs(const StreamServer& server, GuiArrivals* gui, int count, int interval_ms, StreamFigures* figures)
{
    const qint64 first_id = NextFirstId(count);
    gui->Reset(count, first_id);
    if (!server.Stream(count, interval_ms, first_id))
        return false;
    if (!WaitUntil([&] { return gui->arrived == count; }, kBoundMs)) {
        std::fprintf(console, "ours: %d of %d envelopes arrived\n", gui->arrived, count);
        return false;
    }
    std::vector<qint64> emit_ns, ack_ns;
    if (!server.WaitForAcks(count, kBoundMs, &emit_ns, &ack_ns) || gui->counts != count) {
        std::fprintf(console, "ours: not every envelope was acknowledged and counted\n");
        return false;
    }
    return Figures(emit_ns, gui->notices_ns, figures);
}

bool RunJavaScript(const StreamServer& server, JsClient* client, int count, int interval_ms,
                   StreamFigures* figures)
{
    const qint64 first_id = NextFirstId(count);
    client->Expect(count, first_id);
    std::vector<qint64> arrival_ns, emit_ns, ack_ns;
    if (!server.Stream(count, interval_ms, first_id) ||
        !client->WaitForArrivals(count, kBoundMs, &arrival_ns) ||
        !server.WaitForAcks(count, kBoundMs, &emit_ns, &ack_ns)) {
        std::fprintf(console, "socket.io-client: not every envelope arrived and was acknowledged\n");
        return false;
    }
    return Figures(emit_ns, arrival_ns, figures);
}

struct Column {
    std::vector<double> per_second, median_ms, p99_ms;
    void Add(const StreamFigures& f)
    {
        per_second.push_back(f.per_second);
        median_ms.push_back(f.median_ms);
        p99_ms.push_back(f.p99_ms);
    }
};

// One client's turn in a round: connected, warmed up, measured on the burst
// and the paced stream, disconnected.
struct Turn {
    std::function<bool()> connect;
    std::function<bool(int count, int interval_ms, StreamFigures*)> run;
    std::function<bool()> disconnect;
    int burst_count;
    Column* burst;
    Column* paced;
};

bool TakeTurn(const StreamServer& server, const Turn& turn)
{
    StreamFigures warm_up, burst, paced;
    if (!turn.connect() || !turn.run(kWarmUpCount, 0, &warm_up) || !turn.run(turn.burst_count, 0, &burst) ||
        !turn.run(kPacedCount, kPacedIntervalMs, &paced) || !turn.disconnect())
        return false;
    turn.burst->Add(burst);
    turn.paced->Add(paced);
    return WaitUntil([&] { return server.Connected() == 0; }, 30000);
}

void PrintRow(const char* name, double ours, double js)
{
    std::printf("  %-26s %14.1f %18.1f %12.2f\n", name, ours, js, js > 0 ? ours / js : 0.0);
}

}  // namespace

int main(int argc, char** argv)
{
    // Settings and caches of this run stay in a folder of its own.
    QTemporaryDir sandbox;
    if (!sandbox.isValid())
        return 1;
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(name, QDir(sandbox.path()).filePath(QString::fromLatin1(name)).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    RegisterMetaTypes();
    const int burst = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    const int rounds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 3;
    if (burst <= 0 || rounds <= 0) {
        std::fprintf(stderr, "usage: bench_chat [burst_count] [rounds]\n");
        return 2;
    }

    StreamServer server;
    if (!server.Start(sandbox.path() + QStringLiteral("/server"))) {
        std::fprintf(stderr,
                     "the stream server did not start (node and tests/fakeplatform/node_modules needed)\n");
        return 1;
    }
    {
        QSettings settings(QStringLiteral("quenbit"), QStringLiteral("VLVezudiderorirIvovev"));
        settings.beginGroup(QStringLiteral("server"));
        settings.setValue(QStringLiteral("chat_origin"), server.Origin());
        settings.setValue(QStringLiteral("edu_origin"), server.Origin());
        settings.setValue(QStringLiteral("ca_certificates"), server.CaFile());
    }
    ServerSettings::Reload();
    JsClient js;
    if (!js.Start(server.Origin(), server.CaFile()) || !LogToFile()) {
        std::fprintf(stderr, "the JavaScript client or the log file %s could not be started\n", kLogFile);
        return 1;
    }

    GuiArrivals gui;
    // The envelopes answered in one write come in one signal of each kind.
    QObject::connect(SignalForwarder::instance(), &SignalForwarder::ReceiveGroupMessages, &app,
                     [&gui](const QVector<VLGroupMessagePair>& pairs) { gui.counts += pairs.size(); });
    QObject::connect(SignalForwarder::instance(), &SignalForwarder::NewMessageList, &app,
                     [&gui](const QVector<VLNoticeMessage>& notices) {
                         const qint64 now = MonotonicNs();
                         for (const VLNoticeMessage& notice : notices) {
                             const qint64 seq = notice.activity_id - gui.first_id;
                             if (seq < 0 || seq >= static_cast<int>(gui.notices_ns.size()) ||
                                 gui.notices_ns[static_cast<size_t>(seq)] != 0)
                                 continue;
                             gui.notices_ns[static_cast<size_t>(seq)] = now;
                             ++gui.arrived;
                         }
                     });

    Column ours_burst, js_burst, ours_paced, js_paced;
    const Turn ours{[&] {
                        VLSocketClient::instance()->Connect(4711, "bench-session");
                        return WaitUntil([&] { return server.Connected() == 1; }, 30000);
                    },
                    [&](int count, int interval_ms, StreamFigures* f) {
                        return RunOurs(server, &gui, count, interval_ms, f);
                    },
                    [] {
                        VLSocketClient::instance()->Disconnect();
                        return true;
                    },
                    burst,
                    &ours_burst,
                    &ours_paced};
    const Turn theirs{[&] { return js.Connect(); },
                      [&](int count, int interval_ms, StreamFigures* f) {
                          return RunJavaScript(server, &js, count, interval_ms, f);
                      },
                      [&] { return js.Disconnect(); },
                      burst,
                      &js_burst,
                      &js_paced};
    for (int round = 0; round < rounds; ++round) {
        const bool ours_first = round % 2 == 0;
        if (!TakeTurn(server, ours_first ? ours : theirs) || !TakeTurn(server, ours_first ? theirs : ours))
            return 1;
        std::fprintf(console, "round %d of %d done\n", round + 1, rounds);
    }

    std::printf(
        "chat dispatch: %d envelopes in a burst, %d paced at %d ms; medians of %d rounds; "
        "envelope log line %s\n",
        burst, kPacedCount, kPacedIntervalMs, rounds, lcRealtime().isDebugEnabled() ? "on" : "off");
    std::printf("  %-26s %14s %18s %12s\n", "", "VLSocketClient", "socket.io-client", "ours / js");
    const double log_bytes = double(QFileInfo(QString::fromLatin1(kLogFile)).size());
    std::printf("  our log: %.1f MB written to %s, %.0f bytes an envelope\n", log_bytes / 1e6, kLogFile,
                log_bytes / (double(rounds) * (kWarmUpCount + burst + kPacedCount)));
    PrintRow("burst: envelopes/s", Median(ours_burst.per_second), Median(js_burst.per_second));
    PrintRow("burst: median latency ms", Median(ours_burst.median_ms), Median(js_burst.median_ms));
    PrintRow("burst: p99 latency ms", Median(ours_burst.p99_ms), Median(js_burst.p99_ms));
    std::printf("  %-26s %14.3f %18.3f %12.2f\n", "paced: median latency ms", Median(ours_paced.median_ms),
                Median(js_paced.median_ms), Median(ours_paced.median_ms) / Median(js_paced.median_ms));
    std::printf("  %-26s %14.3f %18.3f %12.2f\n", "paced: p99 latency ms", Median(ours_paced.p99_ms),
                Median(js_paced.p99_ms), Median(ours_paced.p99_ms) / Median(js_paced.p99_ms));
    return 0;
}
