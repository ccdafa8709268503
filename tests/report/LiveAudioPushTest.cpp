/*
 * Drives the live audio push through a full broadcast, repeated failures, refused addresses and a
 * start without audio input. In the full run a tone enters the null sink, the push's ffmpeg
 * captures the sink's monitor, and a receiver on loopback writes a file that is then probed. The
 * other cases look at start attempts, recorded message boxes and the log. Log and boxes outlive a
 * single test, so both classes reset them before each one; otherwise the counts would include
 * earlier runs.
 */
#include "LiveAudioPushTest.h"

#include "ClientPlatform.h"
#include "ReportTestSupport.h"
#include "common/FfmpegAccessHelper.h"
#include "report/LiveAudioPush.h"
#include "widgets/MessageBoxForm.h"

#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

using namespace reporttest;

namespace {

int CountLines(const QStringList& lines, const QString& start)
{
    int count = 0;
    for (const QString& line : lines)
        count += line.startsWith(start) ? 1 : 0;
    return count;
}

}  // namespace

void LiveAudioPushTest::initTestCase()
{
    // Before anything asks Qt for audio devices.
    QVERIFY(pulse_.Start());
    platform_ = vltest::StartClientPlatform();
    QVERIFY(platform_);
}

void LiveAudioPushTest::init()
{
    MessageBoxForm::ResetSeam();
    QFile::remove(LiveAudioPush::LogFilePath());
}

// Removes the receivers, so that none carries over into the next test or data row.
void LiveAudioPushTest::cleanup()
{
    platform_->Control(QStringLiteral("DELETE"), QStringLiteral("/rtmp/receivers"));
}

void LiveAudioPushTest::PushesAacInFlvToTheReceiver()
{
    // The presenter speaks: a tone into the null sink that the push hears.
    QProcess tone;
    // -re generates the tone at playing speed, and the sine has no end, so this process runs until
    // it is killed below.
    tone.start(QStringLiteral("ffmpeg"),
               {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                QStringLiteral("-re"), QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                QStringLiteral("sine=frequency=440"), QStringLiteral("-f"), QStringLiteral("pulse"),
                QStringLiteral("-device"), QStringLiteral("vsink"), QStringLiteral("tone")});
    QVERIFY(tone.waitForStarted());
    const RtmpReceiver receiver = StartRtmpReceiver(*platform_);
    QVERIFY(receiver.url.startsWith(QLatin1String("rtmp://127.0.0.1:")));
    LiveAudioPush push;
    push.Start(receiver.url);
    QVERIFY(push.IsLive());
    FfmpegAccessHelper* helper = FfmpegAccessHelper::instance();
    // Start registers its process with the shared helper, whose process_id_ may follow later,
    // hence the wait. After Stop the pointer must be gone at once, while the id is compared with 0
    // only after finished has come.
    QCOMPARE(helper->ffmpeg_process_, push.ffmpeg_process());
    QTRY_VERIFY_WITH_TIMEOUT(helper->process_id_ != 0, kWaitMs);
    // Index 3 is the value of -i: the arguments begin with -f, pulse, -i.
    QCOMPARE(push.ffmpeg_process()->arguments().at(3), QStringLiteral("vsink.monitor"));
    // A few seconds of sound arrive.
    QTRY_VERIFY_WITH_TIMEOUT(
        ReceiverState(*platform_, receiver.url).value(QStringLiteral("size")).toInt() > 4000, kWaitMs);

    QProcess* ffmpeg = push.ffmpeg_process();
    QSignalSpy finished(ffmpeg, qOverload<int, QProcess::ExitStatus>(&QProcess::finished));
    // The process was fetched above because push gives up its pointer here. The 1500 ms watched
    // below outlast the first restart pause of 1 s, so a restart after the kill would show.
    push.Stop();
    QVERIFY(!push.IsLive());
    QCOMPARE(helper->ffmpeg_process_, nullptr);
    QVERIFY(finished.wait(kWaitMs));
    QCOMPARE(helper->process_id_, 0);
    // The killed ffmpeg starts nothing.
    QVERIFY(!QTest::qWaitFor([&]() { return push.ffmpeg_process() != nullptr; }, 1500));
    QTRY_VERIFY_WITH_TIMEOUT(ReceiverState(*platform_, receiver.url).value(QStringLiteral("exited")).toBool(),
                             kWaitMs);

    // Probed only after the receiver has exited and no longer writes to the file.
    const QJsonObject probe = Probe(receiver.file);
    QCOMPARE(probe.value(QStringLiteral("format")).toObject().value(QStringLiteral("format_name")).toString(),
             QStringLiteral("flv"));
    const QJsonArray streams = probe.value(QStringLiteral("streams")).toArray();
    QCOMPARE(streams.size(), 1);
    const QJsonObject audio = streams.at(0).toObject();
    QCOMPARE(audio.value(QStringLiteral("codec_type")).toString(), QStringLiteral("audio"));
    QCOMPARE(audio.value(QStringLiteral("codec_name")).toString(), QStringLiteral("aac"));
    QCOMPARE(audio.value(QStringLiteral("bit_rate")).toString(), QStringLiteral("64000"));
    tone.kill();
    tone.waitForFinished();

    const QStringList log = FfmpegLogLines();
    QVERIFY(log.contains(QStringLiteral("[AudioInputDevice] detected: vsink.monitor")));
    QVERIFY(log.contains(QStringLiteral("[AudioInputDevice] selected: vsink.monitor")));
    // Despite its name this holds host and port together. In the logged command *** must follow
    // right after it, where the path with the key would be.
    const QString port = QUrl(receiver.url).authority();
    QVERIFY(log.contains(
        QStringLiteral("command: ffmpeg -f pulse -i \"vsink.monitor\" -vcodec libx264 -acodec aac "
                       "-b:a 64k -strict -2 -f flv rtmp://") +
        port + QStringLiteral("/***")));
    QCOMPARE(CountLines(log, QStringLiteral("[ffmpeg] started")), 1);
    QVERIFY(CountLines(log, QStringLiteral("[ffmpeg] standard output: ")) > 0);
    QCOMPARE(CountLines(log, QStringLiteral("[ffmpeg] exit: ")), 1);
    // The push address's key is nowhere in the log.
    const QString key = receiver.url.section(QLatin1Char('/'), -1);
    for (const QString& line : log)
        QVERIFY2(!line.contains(key), qPrintable(line));
}

// Three starts enclose two pauses, 1 s + 2 s, which gives the lower bound of 3000 ms. The next
// pause is then at least 2 s; Stop has to cancel the start that would follow it, and the 5 s
// watched afterwards check that.
void LiveAudioPushTest::StartsAgainWithAGrowingPause()
{
    // Nobody listens there: ffmpeg gives up at once, again and again.
    const QString refused = QStringLiteral("rtmp://127.0.0.1:9/live/refused");
    LiveAudioPush push;
    QSignalSpy attempts(&push, &LiveAudioPush::FfmpegStartAttempted);
    QElapsedTimer clock;
    clock.start();
    push.Start(refused);
    QTRY_COMPARE_WITH_TIMEOUT(attempts.count(), 3, kWaitMs);
    // 1 s, then 2 s of pause between the three starts.
    QVERIFY2(clock.elapsed() >= 3000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(push.NextRestartDelayMs() >= 2000);
    push.Stop();
    QVERIFY(!QTest::qWaitFor([&]() { return attempts.count() > 3; }, 5000));
    const QStringList log = FfmpegLogLines();
    QCOMPARE(CountLines(log, QStringLiteral("command: ")), 3);
    QVERIFY(CountLines(log, QStringLiteral("[ffmpeg] exit: ")) >= 2);
}

void LiveAudioPushTest::RefusesAnAddressThatIsNoStream_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("none given") << QString();
    QTest::newRow("an option for ffmpeg") << QStringLiteral("-i /etc/passwd");
    QTest::newRow("a local file") << QStringLiteral("file:///etc/passwd");
}

// The refusal must come before any ffmpeg exists: no attempt is signalled and no process is
// created. The log has *** for the address, even for the empty one.
void LiveAudioPushTest::RefusesAnAddressThatIsNoStream()
{
    QFETCH(QString, address);
    MessageBoxForm::SetNextAnswer(1);
    LiveAudioPush push;
    QSignalSpy attempts(&push, &LiveAudioPush::FfmpegStartAttempted);
    push.Start(address);
    QVERIFY(!push.IsLive());
    QCOMPARE(attempts.count(), 0);
    QCOMPARE(push.ffmpeg_process(), nullptr);
    QVERIFY(FfmpegLogLines().contains(QStringLiteral("[ffmpeg] refused push address: ***")));
    // The presenter hears that the report goes on without sound.
    QTRY_COMPARE(MessageBoxForm::ShownBoxes().size(), 1);
    QCOMPARE(MessageBoxForm::ShownBoxes().at(0).type, 1);
    QCOMPARE(MessageBoxForm::ShownBoxes().at(0).text,
             QStringLiteral("没有获取到有效的推流地址，本次报告没有声音"));
}

void LiveAudioPushWithoutInputTest::init()
{
    MessageBoxForm::ResetSeam();
    QFile::remove(LiveAudioPush::LogFilePath());
}

// Live means started and not yet stopped: without an input IsLive stays true and a process object
// exists, but it does not run. Watching for 2 s outlasts the 1 s pause before a first restart,
// which would bring a second box.
void LiveAudioPushWithoutInputTest::ShowsThatNoInputExists()
{
    MessageBoxForm::SetNextAnswer(1);
    LiveAudioPush push;
    push.Start(QStringLiteral("rtmp://127.0.0.1:9/live/none"));
    QTRY_COMPARE(MessageBoxForm::ShownBoxes().size(), 1);
    QCOMPARE(MessageBoxForm::ShownBoxes().at(0).text, QStringLiteral("没有检测到有效的音频输入设备"));
    QCOMPARE(MessageBoxForm::ShownBoxes().at(0).type, 1);
    QVERIFY(FfmpegLogLines().contains(QStringLiteral("没有检测到有效的音频输入设备")));
    QVERIFY(push.IsLive());
    QVERIFY(push.ffmpeg_process()->state() == QProcess::NotRunning);
    // Nothing to restart; the stop kills nothing.
    QVERIFY(!QTest::qWaitFor([&]() { return MessageBoxForm::ShownBoxes().size() > 1; }, 2000));
    push.Stop();
    QVERIFY(!push.IsLive());
}
