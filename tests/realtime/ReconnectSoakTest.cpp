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
    QCOMPARE(result.envelopes, options.cycles * (options.posted_live + options.posted_while_down +
                                                 options.posted_after_restart) +
                                   options.posted_during_long_stop);
    QCOMPARE(result.acknowledged, result.envelopes);
    QCOMPARE(result.handled, result.envelopes);
    // The first connection, one per restart, the long stop's new login and its restart.
    QCOMPARE(result.chat_connections, options.cycles + 3);
    QCOMPARE(result.edu_connections, options.cycles + 3);
    QCOMPARE(result.pulls, result.chat_connections);
    QCOMPARE(result.bullets_received, result.bullets_pushed);
    QVERIFY(result.long_stop_attempts >= result.long_stop_least_attempts);
    QVERIFY(result.long_stop_attempts <= result.long_stop_expected_attempts);
}
