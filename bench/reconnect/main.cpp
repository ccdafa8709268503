// The reconnect soak: 100 kill-and-restart cycles of the local platform's
// Socket.IO servers (SIGKILL, restart on the same port) under this process's
// real-time client, with chat envelopes posted while it is connected, while
// the server is down and right after its restart, then a 60-second stop with
// the shipped reconnection delays. Prints what the server's mailbox journal
// and the client's signals show, and every fault; exits 1 when there is one.
//
//   bench_reconnect [cycles] [long_stop_s]      # defaults 100 60
#include "ReconnectSoak.h"
#include "TestEnvironment.h"
#include "common/MetaTypes.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <algorithm>
#include <cstdio>

namespace {

// The client's debug lines would cost more than the soak measures; warnings stay.
void QuietHandler(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

qint64 Percentile(QVector<qint64> values, double p)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    return values.at(std::min<int>(values.size() - 1, static_cast<int>(p * values.size())));
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("VL_SOURCE_DIR"))
        qputenv("VL_SOURCE_DIR", VL_BENCH_SOURCE_DIR);
    vltest::SandboxEnvironment sandbox;  // the platform writes the client's settings there
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(QuietHandler);
    RegisterMetaTypes();

    vltest::ReconnectSoakOptions options;
    const QStringList args = app.arguments();
    if (args.size() > 1)
        options.cycles = args.at(1).toInt();
    if (args.size() > 2)
        options.long_stop_ms = args.at(2).toInt() * 1000;

    std::printf("reconnect soak: %d cycles (delays %u..%u ms), then a %d s stop (delays %u..%u ms)\n",
                options.cycles, options.first_delay_ms, options.max_delay_ms, options.long_stop_ms / 1000,
                options.long_first_delay_ms, options.long_max_delay_ms);
    std::fflush(stdout);
    const vltest::ReconnectSoakResult r = vltest::RunReconnectSoak(options);

    std::printf("cycles                       %d in %.1f s\n", r.cycles, r.cycles_ms / 1000.0);
    std::printf("envelopes posted             %d\n", r.envelopes);
    std::printf("acknowledged (at least once) %d\n", r.acknowledged);
    std::printf("acknowledgements received    %d (unmatched %d, twice for one delivery %d)\n", r.acks,
                r.unmatched_acks, r.acked_twice_on_one_connection);
    std::printf("sent on a second connection  %d (acknowledgement lost with the killed server)\n",
                r.redelivered);
    std::printf("handled by the client        %d (more often than delivered: %d, twice after a resend: %d)\n",
                r.handled, r.handled_per_delivery_exceeded, r.handled_twice);
    std::printf("chat connections / pulls     %d / %d (not exactly one pull: %d, killed before it: %d)\n",
                r.chat_connections, r.pulls, r.connections_pull_not_once, r.connections_cut_before_pull);
    std::printf("edu connections              %d\n", r.edu_connections);
    std::printf("sockets at once, chat / edu  %d / %d\n", r.most_chat_sockets, r.most_edu_sockets);
    std::printf("bullets pushed / received    %d / %d\n", r.bullets_pushed, r.bullets_received);
    std::printf("server ready to reconnected  median %lld ms, p90 %lld ms, max %lld ms\n",
                static_cast<long long>(Percentile(r.reconnect_ms, 0.5)),
                static_cast<long long>(Percentile(r.reconnect_ms, 0.9)),
                static_cast<long long>(Percentile(r.reconnect_ms, 1.0)));
    if (options.long_stop_ms > 0) {
        std::printf("long stop: attempts at port  %d (the delays give %d to %d)\n", r.long_stop_attempts,
                    r.long_stop_least_attempts, r.long_stop_expected_attempts);
        std::printf("long stop: reconnected after %lld ms (bound %lld ms)\n",
                    static_cast<long long>(r.long_reconnect_ms),
                    static_cast<long long>(r.long_reconnect_bound_ms));
    }
    for (const QString& fault : r.faults)
        std::printf("FAULT: %s\n", qPrintable(fault));
    std::printf("%s\n", r.faults.isEmpty() ? "no faults" : "faults found");
    return r.faults.isEmpty() ? 0 : 1;
}
