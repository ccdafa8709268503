#include "ReconnectSoakTest.h"

#include "ReconnectSoak.h"
#include "common/MetaTypes.h"

#include <QTest>

void ReconnectSoakTest::EveryEnvelopeIsAcknowledgedAcrossRestarts()
{
    RegisterMetaTypes();
    vltest::ReconnectSoakOptions options;
    options.cycles = 10;
    // A stop of 3 s with delays of 200 ms growing to 800 ms: attempts at
    // 0.2, 0.6, 1.4, 2.2 and 3.0 s from each client.
    options.long_stop_ms = 3000;
    options.long_first_delay_ms = 200;
    options.long_max_delay_ms = 800;
    options.posted_during_long_stop = 5;
    const vltest::ReconnectSoakResult result = vltest::RunReconnectSoak(options);

    QVERIFY2(result.faults.isEmpty(), qPrintable(result.faults.join(QLatin1Char('\n'))));
    QCOMPARE(result.cycles, options.cycles);
    const int double_kills = options.cycles / options.kill_while_connecting_every;
    QCOMPARE(
        result.envelopes,
        options.cycles * (options.posted_live + options.posted_while_down + options.posted_after_restart) +
            double_kills * options.posted_after_restart + options.posted_during_long_stop);
    QCOMPARE(result.acknowledged, result.envelopes);
    QCOMPARE(result.handled, result.envelopes);
    // The first connection, at least one per restart (one more when a kill
    // came after the handshake), the long stop's new login and its restart.
    QVERIFY(result.chat_connections >= options.cycles + 3);
    QVERIFY(result.chat_connections <= options.cycles + double_kills + 3);
    QVERIFY(result.edu_connections >= options.cycles + 3);
    QCOMPARE(result.pulls + result.connections_cut_before_pull, result.chat_connections);
    QCOMPARE(result.bullets_received, result.bullets_pushed);
    QVERIFY(result.long_stop_attempts >= result.long_stop_least_attempts);
    QVERIFY(result.long_stop_attempts <= result.long_stop_expected_attempts);
}
