// Chat dispatch throughput and latency, our client against the official
// JavaScript client (socket.io-client from tests/fakeplatform) on the same
// stream from the same server:
//   bench_chat [burst_count] [rounds]
// A round streams `burst_count` envelopes (default 10000) as fast as the server
// emits them, then 2000 paced at one every 2 ms, first to VLSocketClient and
// then to socket.io-client. Each envelope carries a circle activity that
// mentions the user, a comment and a like. An envelope has arrived when its
// acknowledgement has been sent and its counts and notices are there: for our
// client on the GUI thread (the SignalForwarder signals), for the JavaScript
// client in its handler. Times are the monotonic clock, shared by both
// processes; figures are medians over the rounds (default 3).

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
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

constexpr int kFirstId = 1000000;  // envelopes.js
constexpr int kPacedCount = 2000;
constexpr int kPacedIntervalMs = 2;
constexpr int kBoundMs = 60000;

qint64 MonotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Our client logs every envelope it reads while vl.realtime's debug level is
// on (as shipped): the line is built, and dropped here, so that the terminal
// is kept out of the figures.
void QuietDebug(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    std::fprintf(stderr, "%s\n", qPrintable(message));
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

// Arrivals of our client's results on the GUI thread.
struct GuiArrivals {
    std::vector<qint64> notices_ns;
    int counts = 0;
    int arrived = 0;

    void Reset(int count)
    {
        notices_ns.assign(static_cast<size_t>(count), 0);
        counts = 0;
        arrived = 0;
    }
};

bool RunOurs(const StreamServer& server, GuiArrivals* gui, int count, int interval_ms, StreamFigures* figures)
{
    gui->Reset(count);
    if (!server.Stream(count, interval_ms))
        return false;
    if (!WaitUntil([&] { return gui->arrived == count; }, kBoundMs)) {
        std::fprintf(stderr, "ours: %d of %d envelopes arrived\n", gui->arrived, count);
        return false;
    }
    std::vector<qint64> emit_ns, ack_ns;
    if (!server.WaitForAcks(count, kBoundMs, &emit_ns, &ack_ns) || gui->counts != count) {
        std::fprintf(stderr, "ours: not every envelope was acknowledged and counted\n");
        return false;
    }
    return Figures(emit_ns, gui->notices_ns, figures);
}

bool RunJavaScript(const StreamServer& server, int count, int interval_ms, StreamFigures* figures)
{
    QProcess client;
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    client.start(QStringLiteral("node"), {QStringLiteral(VL_BENCH_CHAT_DIR) + QStringLiteral("/js_client.js"),
                                          server.Origin(), server.CaFile(), QString::number(count)});
    if (!client.waitForStarted(10000) || !WaitUntil([&] { return client.canReadLine(); }, 30000) ||
        !WaitUntil([&] { return server.Connected() == 1; }, 30000))
        return false;
    client.readLine();  // {"connected":true}
    if (!server.Stream(count, interval_ms))
        return false;
    if (!WaitUntil([&] { return client.canReadLine(); }, kBoundMs))
        return false;
    std::vector<qint64> arrival_ns(static_cast<size_t>(count), 0);
    const QJsonArray arrivals =
        QJsonDocument::fromJson(client.readLine()).object().value(QStringLiteral("arrivals")).toArray();
    for (const QJsonValue& a : arrivals) {
        const int seq = a.toArray().at(0).toInt();
        if (seq >= 0 && seq < count)
            arrival_ns[static_cast<size_t>(seq)] = a.toArray().at(1).toString().toLongLong();
    }
    std::vector<qint64> emit_ns, ack_ns;
    const bool acked = server.WaitForAcks(count, kBoundMs, &emit_ns, &ack_ns);
    client.closeWriteChannel();
    if (!client.waitForFinished(10000))
        client.kill();
    if (!acked) {
        std::fprintf(stderr, "socket.io-client: not every envelope was acknowledged\n");
        return false;
    }
    return Figures(emit_ns, arrival_ns, figures);
}

bool ConnectOurs(const StreamServer& server)
{
    VLSocketClient::instance()->Connect(4711, "bench-session");
    return WaitUntil([&] { return server.Connected() == 1; }, 30000);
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
    qInstallMessageHandler(QuietDebug);

    GuiArrivals gui;
    QObject::connect(SignalForwarder::instance(), &SignalForwarder::ReceiveGroupMessages, &app,
                     [&gui](const QVector<VLGroupMessagePair>&) { ++gui.counts; });
    QObject::connect(SignalForwarder::instance(), &SignalForwarder::NewMessageList, &app,
                     [&gui](const QVector<VLNoticeMessage>& notices) {
                         const int seq = notices.isEmpty() ? -1 : notices.first().activity_id - kFirstId;
                         if (seq < 0 || seq >= static_cast<int>(gui.notices_ns.size()) ||
                             gui.notices_ns[static_cast<size_t>(seq)] != 0)
                             return;
                         gui.notices_ns[static_cast<size_t>(seq)] = MonotonicNs();
                         ++gui.arrived;
                     });

    Column ours_burst, js_burst, ours_paced, js_paced;
    for (int round = 0; round < rounds; ++round) {
        StreamFigures f;
        if (!ConnectOurs(server) || !RunOurs(server, &gui, burst, 0, &f))
            return 1;
        ours_burst.Add(f);
        if (!RunOurs(server, &gui, kPacedCount, kPacedIntervalMs, &f))
            return 1;
        ours_paced.Add(f);
        VLSocketClient::instance()->Disconnect();
        if (!WaitUntil([&] { return server.Connected() == 0; }, 30000))
            return 1;

        if (!RunJavaScript(server, burst, 0, &f))
            return 1;
        js_burst.Add(f);
        if (!RunJavaScript(server, kPacedCount, kPacedIntervalMs, &f))
            return 1;
        js_paced.Add(f);
        WaitUntil([&] { return server.Connected() == 0; }, 30000);
        std::fprintf(stderr, "round %d of %d done\n", round + 1, rounds);
    }

    std::printf(
        "chat dispatch: %d envelopes in a burst, %d paced at %d ms; medians of %d rounds; "
        "envelope log line %s\n",
        burst, kPacedCount, kPacedIntervalMs, rounds, lcRealtime().isDebugEnabled() ? "on" : "off");
    std::printf("  %-26s %14s %18s %12s\n", "", "VLSocketClient", "socket.io-client", "ours / js");
    PrintRow("burst: envelopes/s", Median(ours_burst.per_second), Median(js_burst.per_second));
    PrintRow("burst: median latency ms", Median(ours_burst.median_ms), Median(js_burst.median_ms));
    PrintRow("burst: p99 latency ms", Median(ours_burst.p99_ms), Median(js_burst.p99_ms));
    std::printf("  %-26s %14.3f %18.3f %12.2f\n", "paced: median latency ms", Median(ours_paced.median_ms),
                Median(js_paced.median_ms), Median(ours_paced.median_ms) / Median(js_paced.median_ms));
    std::printf("  %-26s %14.3f %18.3f %12.2f\n", "paced: p99 latency ms", Median(ours_paced.p99_ms),
                Median(js_paced.p99_ms), Median(ours_paced.p99_ms) / Median(js_paced.p99_ms));
    return 0;
}
