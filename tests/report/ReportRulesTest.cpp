/*
 * Tests the report's rules as plain functions and small tables, without a platform, a window or an
 * event loop. They cover grading ping output, accepting and masking push addresses, the pause
 * before a restart, the choice of an audio input, the rows for flying bullets and the collecting
 * of page tickets. Where a rule has a limit, the rows sit on it and next to it, so a changed
 * comparison shows at once.
 */
#include "ReportRulesTest.h"

#include "report/rules/AudioInputChoice.h"
#include "report/rules/BulletRows.h"
#include "report/rules/ConnectivityGrade.h"
#include "report/rules/LivePushCommand.h"
#include "report/rules/PageTicketRound.h"

#include <QTest>

// A time up to 64 ms gives 0, above that up to 127 ms gives 1, from 128 ms gives 2 and from 256 ms
// gives 3; output without a time gives 4. Fractions count, as 64.5 ms already gives 1.
void ReportRulesTest::GradesPingOutput_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("level");
    const QString reply = QStringLiteral("64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=%1\n");
    QTest::newRow("64 ms") << reply.arg(QStringLiteral("64 ms")) << 0;
    QTest::newRow("64.5 ms") << reply.arg(QStringLiteral("64.5 ms")) << 1;
    QTest::newRow("65 ms") << reply.arg(QStringLiteral("65 ms")) << 1;
    QTest::newRow("127 ms") << reply.arg(QStringLiteral("127 ms")) << 1;
    QTest::newRow("128 ms") << reply.arg(QStringLiteral("128 ms")) << 2;
    QTest::newRow("256 ms") << reply.arg(QStringLiteral("256 ms")) << 3;
    QTest::newRow("300 ms") << reply.arg(QStringLiteral("300 ms")) << 3;
    QTest::newRow("below a millisecond") << QStringLiteral("time<1ms") << 0;
    QTest::newRow("no blank before the unit") << QStringLiteral("time=200ms") << 2;
    // Numbers alone are not enough: this line has plenty of them, but none is a time in ms.
    QTest::newRow("header line") << QStringLiteral("PING 127.0.0.1 (127.0.0.1) 56(84) bytes of data.\n") << 4;
    QTest::newRow("unanswered echo") << QStringLiteral("no answer yet for icmp_seq=3\n") << 4;
    // Had the last reply or the average counted, 300 ms and 10 ms would not give 3.
    QTest::newRow("first reply only")
        << reply.arg(QStringLiteral("300 ms")) + reply.arg(QStringLiteral("10 ms")) << 3;
    QTest::newRow("a count that is no time") << QStringLiteral("bytes=32 data") << 4;
}

void ReportRulesTest::GradesPingOutput()
{
    QFETCH(QString, output);
    QFETCH(int, level);
    // The cast lets QCOMPARE print the level as a number if it fails.
    QCOMPARE(int(GradePingOutput(output)), level);
}

// An address needs one of the schemes rtmp, rtmps or https and also a host. Because it is handed
// to ffmpeg as an argument, a leading dash would be read as an option, and "concat:" or a path
// would make ffmpeg open local files.
void ReportRulesTest::TrustsOnlyStreamingAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("trusted");
    QTest::newRow("rtmp") << "rtmp://push.example.cn/live/abc?auth_key=1-0-0-f00" << true;
    QTest::newRow("rtmps") << "rtmps://push.example.cn:443/live/abc" << true;
    QTest::newRow("https") << "https://push.example.cn/live/abc.flv" << true;
    QTest::newRow("local file") << "file:///etc/passwd" << false;
    QTest::newRow("bare path") << "/tmp/out.flv" << false;
    QTest::newRow("an ffmpeg option") << "-filter_complex" << false;
    QTest::newRow("other protocol") << "concat:a.flv|b.flv" << false;
    QTest::newRow("no host") << "rtmp:///live/abc" << false;
    QTest::newRow("empty") << "" << false;
}

void ReportRulesTest::TrustsOnlyStreamingAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, trusted);
    QCOMPARE(IsTrustedPushAddress(address), trusted);
}

// The argument list and the printed line differ on purpose. The list passes the device, blanks and
// quotes included, as one argument and holds the full address; the line only puts quotes around
// the device, without escaping those inside, and masks the address, so it is for reading and not
// for a shell.
void ReportRulesTest::BuildsThePushCommandWithTheAddressMasked()
{
    const QString device = QStringLiteral("alsa \"USB\" mic.monitor");
    const QString address = QStringLiteral("rtmp://127.0.0.1:1935/live/secret-key?sign=abc");
    const QStringList arguments = LivePushArguments(device, address);
    // Order matters to ffmpeg: options before -i apply to the input, the later ones to the output,
    // whose address comes last.
    QCOMPARE(arguments, QStringList({"-f", "pulse", "-i", device, "-vcodec", "libx264", "-acodec", "aac",
                                     "-b:a", "64k", "-strict", "-2", "-f", "flv", address}));
    const QString line = LivePushCommandLine(QStringLiteral("ffmpeg"), device, address);
    // Scheme, host and port remain; the path and the query become ***.
    QCOMPARE(line,
             QStringLiteral("ffmpeg -f pulse -i \"alsa \"USB\" mic.monitor\" -vcodec libx264 -acodec aac "
                            "-b:a 64k -strict -2 -f flv rtmp://127.0.0.1:1935/***"));
    QVERIFY(!line.contains(QLatin1String("secret-key")));
}

// ffmpeg may print the address whole or only its path and query, so the sample holds both forms,
// and the key must be gone from each.
void ReportRulesTest::MasksTheAddressInWhatFfmpegPrints()
{
    const QString address = QStringLiteral("rtmp://push.example.cn/live/secret-key?sign=abc");
    const QString printed = QStringLiteral("Output #0, flv, to '") + address +
                            QStringLiteral("':\n[rtmp @ 0x1] Handshaking... /live/secret-key?sign=abc\n");
    const QString masked = MaskPushAddressIn(printed, address);
    QVERIFY2(!masked.contains(QLatin1String("secret-key")), qPrintable(masked));
    QVERIFY(masked.contains(QLatin1String("rtmp://push.example.cn/***")));
    // Text without the address comes back unchanged.
    QCOMPARE(MaskPushAddressIn(QStringLiteral("size= 12kB"), address), QStringLiteral("size= 12kB"));
}

// The pause starts at 1000 ms and doubles with each early exit up to 10000: after 8000 the double
// would be 16000, so 10000 is used. A run of exactly kLastingRunMs already counts as lasting and
// brings the pause back to 1000.
void ReportRulesTest::RestartPauseGrowsAndResets_data()
{
    QTest::addColumn<int>("previous");
    QTest::addColumn<qint64>("run_ms");
    QTest::addColumn<int>("next");
    QTest::newRow("first exit") << 0 << qint64(10) << 1000;
    QTest::newRow("refused again") << 1000 << qint64(10) << 2000;
    QTest::newRow("and again") << 4000 << qint64(200) << 8000;
    QTest::newRow("at most 10 s") << 8000 << qint64(10) << 10000;
    QTest::newRow("stays at 10 s") << 10000 << qint64(10) << 10000;
    QTest::newRow("after a run that lasted") << 10000 << kLastingRunMs << 1000;
}

void ReportRulesTest::RestartPauseGrowsAndResets()
{
    QFETCH(int, previous);
    QFETCH(qint64, run_ms);
    QFETCH(int, next);
    QCOMPARE(NextRestartDelayMs(previous, run_ms), next);
}

// Each input is a null-device flag and a name, and chosen is an index, or -1 if none will do. The
// unnamed first input is passed over and the second is taken.
void ReportRulesTest::ChoosesTheFirstUsableAudioInput()
{
    const AudioInputChoice choice = ChooseAudioInput(
        {{false, QString()}, {false, QStringLiteral("vsink.monitor")}, {false, QStringLiteral("third")}});
    QCOMPARE(choice.chosen, 1);
    QCOMPARE(choice.name, QStringLiteral("vsink.monitor"));
    // The log ends with the selected input: the search stops there, so "third" is never mentioned.
    QCOMPARE(choice.log_lines,
             QStringList({"[AudioInputDevice] detected: ", "[AudioInputDevice] unselected: ",
                          "[AudioInputDevice] detected: vsink.monitor",
                          "[AudioInputDevice] selected: vsink.monitor"}));
    // Here the flag decides: the input has a name and is still passed over.
    const AudioInputChoice null_device = ChooseAudioInput({{true, QStringLiteral("default")}});
    QCOMPARE(null_device.chosen, -1);
    QCOMPARE(null_device.log_lines.last(), QStringLiteral("[AudioInputDevice] unselected: default"));
    QCOMPARE(ChooseAudioInput({}).chosen, -1);
}

// Rows are 48 pixels high, so 150 pixels hold 3 and 47 hold none. When the three are taken, the
// table frees them together and starts again at row 0; without rows each bullet gets row 0.
void ReportRulesTest::BulletRowsRecycle_data()
{
    QTest::addColumn<int>("available_height");
    QTest::addColumn<QList<int>>("rows");  // the rows of successive bullets, none landing
    QTest::newRow("three rows, then all freed") << 150 << QList<int>{0, 1, 2, 0, 1};
    QTest::newRow("no row on a low screen") << 47 << QList<int>{0, 0, 0};
    QTest::newRow("no screen") << 0 << QList<int>{0, 0};
}

void ReportRulesTest::BulletRowsRecycle()
{
    QFETCH(int, available_height);
    QFETCH(QList<int>, rows);
    BulletRows table(available_height);
    QCOMPARE(table.RowCount(), available_height / BulletRows::kRowHeight);
    for (int expected : rows)
        QCOMPARE(table.Take(), expected);
    // A landed bullet frees its row for the next one.
    if (table.RowCount() > 0) {
        // In the first case rows 0 and 1 are taken and row 2 is free at this point. Getting 0 back
        // shows that the lowest free row is used, not the next in turn.
        table.Release(0);
        QCOMPARE(table.Take(), 0);
    }
    // Rows outside the table must be ignored without harm; one call is below the range and one
    // above it.
    table.Release(-1);
    table.Release(99);
    QCOMPARE(BulletRows::RowTop(2), 96);
}

// Answer returns true once as many answers as pages are in, which says nothing about success;
// AllSucceeded tells that. Tickets are stored by the page number in the extra, not by arrival: the
// answers come as 3, 1, 2, yet "k3" ends up at index 2.
void ReportRulesTest::PageTicketsLandInTheirSlots()
{
    PageTicketRound round(3);
    QCOMPARE(round.Extras(), QStringList({"/PDF/1", "/PDF/2", "/PDF/3"}));
    QiniuUploadParameter third;
    third.key = QStringLiteral("k3");
    QiniuUploadParameter first;
    first.key = QStringLiteral("k1");
    QVERIFY(!round.Answer(QStringLiteral("/PDF/3"), true, third));
    QVERIFY(!round.Answer(QStringLiteral("/PDF/1"), true, first));
    QVERIFY(!round.Complete());
    QVERIFY(round.Answer(QStringLiteral("/PDF/2"), true, QiniuUploadParameter()));
    QVERIFY(round.AllSucceeded());
    QCOMPARE(round.Tickets().at(0).key, QStringLiteral("k1"));
    QCOMPARE(round.Tickets().at(2).key, QStringLiteral("k3"));

    // One failure among many shows only once every answer is in.
    PageTicketRound failing(2);
    // The failure comes first, so a round that remembered only the last answer would wrongly
    // succeed.
    QVERIFY(!failing.Answer(QStringLiteral("/PDF/1"), false, QiniuUploadParameter()));
    QVERIFY(failing.Answer(QStringLiteral("/PDF/2"), true, QiniuUploadParameter()));
    QVERIFY(!failing.AllSucceeded());
    // An answer for a page not asked for is counted, not stored.
    PageTicketRound stray(1);
    // The count reaches 1 of 1 and the round is complete, but page 1 never got its ticket, so it
    // has not succeeded.
    QVERIFY(stray.Answer(QStringLiteral("/PDF/7"), true, third));
    QVERIFY(!stray.AllSucceeded());
    QCOMPARE(PageTicketRound::PageNumberOf(QStringLiteral("/PDF/12")), 12);
    // Without a number the result is 0, which matches no page, as pages count from 1.
    QCOMPARE(PageTicketRound::PageNumberOf(QStringLiteral("/JPG/")), 0);
}
