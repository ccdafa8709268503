/*
 * Tests the rotating log file on its own, then through the log sink while the fake platform floods
 * the socket client, then in a separate probe process whose standard error is a pipe or a file.
 * One platform, started in initTestCase, serves both flood rows; each row resets it, connects the
 * client, and disconnects it before the files are read. LogFiles lists the newest file first, so
 * the tests walk its list backwards to get the lines in the order they were written.
 */
#include "LogFileTest.h"

#include "RealtimeTestSupport.h"
#include "common/LoggingFile.h"
#include "common/LoggingSink.h"
#include "realtime/VLSocketClient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace realtimetest;

namespace {

// Both the user the client logs in as and the receiver named in the flood's events.
constexpr int kUser = 4711;

// The files of the log at `path`, newest first: "<path>", "<path>.1", ...
QStringList LogFiles(const QString& path)
{
    const QFileInfo log(path);
    // Sorting by name puts "client.log" before "client.log.1" and that before "client.log.2". This
    // is the order of age only while the suffix has one digit, since ".10" would sort before ".2";
    // the tests here keep three files at most.
    QStringList names =
        log.dir().entryList({log.fileName(), log.fileName() + QStringLiteral(".*")}, QDir::Files, QDir::Name);
    QStringList files;
    for (const QString& name : names)
        files.append(log.dir().filePath(name));
    return files;
}

QStringList Lines(const QString& file)
{
    // A file that cannot be opened gives an empty list, the same as an empty file, so callers must
    // check that they got lines.
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The platform's own counters of the flood, asked for anew at each call, so that a waiting check
// can poll them.
QJsonObject FloodState(const vltest::FakePlatform& platform)
{
    return platform.Control(QStringLiteral("GET"), QStringLiteral("/events/flood")).toObject();
}

}  // namespace

void LogFileTest::initTestCase()
{
    platform_ = std::make_unique<vltest::FakePlatform>();
    QVERIFY(StartPlatform(platform_.get()));
}

void LogFileTest::cleanupTestCase()
{
    // The client is process-wide and outlives this object, so it lets go of the server before the
    // server is destroyed.
    VLSocketClient::instance()->Disconnect();
    platform_.reset();
}

void LogFileTest::RotatesAtItsBound_data()
{
    QTest::addColumn<int>("files_kept");
    QTest::addColumn<int>("line_bytes");
    // A line of 99 bytes takes 100 with its line break, so ten fill the bound of 1000 and 100
    // lines need ten files, far more than are kept. The 5000-byte lines exceed the bound alone:
    // the size check passes only if they are cut, and the number at their front must survive that.
    QTest::newRow("three files") << 3 << 99;
    QTest::newRow("one file") << 1 << 99;
    QTest::newRow("lines longer than the bound") << 2 << 5000;
}

void LogFileTest::RotatesAtItsBound()
{
    QFETCH(int, files_kept);
    QFETCH(int, line_bytes);
    constexpr qint64 kBound = 1000;
    constexpr int kLines = 100;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("client.log"));
    {
        // The block ends the log's life before its files are read.
        RotatingLogFile log(path, kBound, files_kept);
        for (int i = 0; i < kLines; ++i) {
            // Four digits at a fixed place, "0000" to "0099", let the checks below read the number
            // back with left(4); the rest is filler up to line_bytes.
            const QByteArray number = QByteArray::number(i).rightJustified(4, '0');
            log.Write(number + QByteArray(line_bytes - number.size(), 'x'));
        }
    }
    const QStringList files = LogFiles(path);
    QCOMPARE(files.size(), files_kept);
    QCOMPARE(files.first(), path);
    // Newest last within a file, and each file before holds what came before.
    QStringList kept;
    for (int i = files.size() - 1; i >= 0; --i) {
        QVERIFY2(QFileInfo(files.at(i)).size() <= kBound, qPrintable(files.at(i)));
        kept += Lines(files.at(i));
    }
    QVERIFY(!kept.isEmpty());
    QVERIFY(kept.last().startsWith(QStringLiteral("0099")));
    // Each number must be one more than the last, across file borders too: a line lost or written
    // twice at a rotation breaks the run.
    for (int i = 1; i < kept.size(); ++i)
        QCOMPARE(kept.at(i).left(4).toInt(), kept.at(i - 1).left(4).toInt() + 1);
    // Neither the group nor others may read the log.
    QCOMPARE(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

void LogFileTest::FloodStaysWithinTheBound_data()
{
    QTest::addColumn<bool>("garbage");
    QTest::addColumn<int>("count");
    QTest::newRow("refused envelopes") << true << 25000;
    QTest::newRow("valid likes, each logged") << false << 3000;
}

void LogFileTest::FloodStaysWithinTheBound()
{
    QFETCH(bool, garbage);
    QFETCH(int, count);
    constexpr qint64 kBound = 64 * 1024;
    constexpr int kKept = 3;
    constexpr qint64 kFirstLike = 40000000;
    QTemporaryDir dir;
    // Made before the client connects, so that it takes the client's lines, and after the
    // directory, so that it is destroyed before the directory is removed.
    const LogFileSink sink(dir.path(), kBound, kKept);

    platform_->Reset();
    VLSocketClient::instance()->Connect(kUser, "s");
    // The client's first envelope on the chat namespace shows that the connection is up; the flood
    // must not start earlier.
    QTRY_VERIFY_WITH_TIMEOUT(!ChatEnvelopes(*platform_).isEmpty(), kConnectWaitMs);
    // The count is meant to end the flood, not the 600 seconds: 25000 envelopes at 50000 a second
    // take half a second.
    platform_->Control(QStringLiteral("POST"), QStringLiteral("/events/flood"),
                       QJsonObject{{QStringLiteral("per_second"), 50000},
                                   {QStringLiteral("count"), count},
                                   {QStringLiteral("seconds"), 600},
                                   {QStringLiteral("garbage"), garbage},
                                   {QStringLiteral("first_id"), kFirstLike},
                                   {QStringLiteral("receiver"), kUser}});
    QTRY_COMPARE_WITH_TIMEOUT(FloodState(*platform_).value(QStringLiteral("emitted")).toInt(), count,
                              4 * kConnectWaitMs);
    // Refused envelopes are not waited for here, as only the valid ones are expected to be
    // acknowledged.
    if (!garbage) {
        QTRY_COMPARE_WITH_TIMEOUT(FloodState(*platform_).value(QStringLiteral("acked")).toInt(), count,
                                  4 * kConnectWaitMs);
    }
    platform_->Control(QStringLiteral("DELETE"), QStringLiteral("/events/flood"));
    // An envelope that is read after the flood ends its run of refusals.
    QVERIFY(platform_->PushMessage(QStringLiteral("/chat"), QStringLiteral("comproto.ZEPMSG"),
                                   ChatEnvelope({Block({Activity(5, 7, 70)})})));
    // One in both rows: acknowledgements of the flood's own envelopes are read from its "acked"
    // counter, not from this list.
    QTRY_COMPARE_WITH_TIMEOUT(Acknowledgements(*platform_).size(), 1, kConnectWaitMs);
    VLSocketClient::instance()->Disconnect();

    const QStringList files = LogFiles(sink.Path());
    QVERIFY2(!files.isEmpty() && files.size() <= kKept, qPrintable(files.join(QLatin1Char(' '))));
    qint64 total = 0;
    QStringList lines;
    for (int i = files.size() - 1; i >= 0; --i) {
        QVERIFY2(QFileInfo(files.at(i)).size() <= kBound, qPrintable(files.at(i)));
        total += QFileInfo(files.at(i)).size();
        lines += Lines(files.at(i));
    }
    QVERIFY(total <= kKept * kBound);
    if (!garbage) {
        // Rotated many times over, the files hold the newest lines.
        QVERIFY(files.size() == kKept);
        // Ids count up from first_id, so the last of 3000 likes is 40000000 + 3000 - 1 = 40002999.
        const QString last_like = QStringLiteral("likeId: %1").arg(kFirstLike + count - 1);
        QVERIFY2(!lines.filter(last_like).isEmpty(), qPrintable(lines.mid(lines.size() - 30).join('\n')));
        return;
    }
    // The run's first refusal in full, then the count of the others.
    const QString refusal = QStringLiteral("vl.realtime: chat socket消息失败");
    // count() compares whole lines, so the summaries, which go on after the same words, are not
    // included.
    QCOMPARE(lines.count(refusal), 1);
    const QRegularExpression summary(
        QStringLiteral("^vl\\.realtime: chat socket消息失败 \\((\\d+) more like this\\)$"));
    // Starts at one for the refusal written in full; the summaries must add the other 24999.
    qint64 refused = 1;
    int summaries = 0;
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = summary.match(line);
        if (match.hasMatch()) {
            refused += match.captured(1).toLongLong();
            ++summaries;
        }
    }
    QCOMPARE(refused, qint64(count));
    // For 25000 refusals, at most 25000 / 10000 + 1 = 3 summaries.
    QVERIFY2(summaries <= count / 10000 + 1, qPrintable(QString::number(summaries)));
    // filter() matches part of a line, so this also finds refusals written in some third form,
    // which must not exist.
    QCOMPARE(lines.filter(QStringLiteral("chat socket消息失败")).size(), 1 + summaries);
}

void LogFileTest::StandardErrorKeepsTheLinesUnlessAFile_data()
{
    QTest::addColumn<bool>("to_file");
    QTest::newRow("a pipe, as a test or a terminal reads it") << false;
    QTest::newRow("a regular file, a second log without a bound") << true;
}

void LogFileTest::StandardErrorKeepsTheLinesUnlessAFile()
{
    QFETCH(bool, to_file);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("log"));
    const QString error_file = dir.filePath(QStringLiteral("stderr.txt"));
    QProcess probe;
    // Has to be set before the start, as it applies to the process when it is launched. QProcess
    // then has no standard error to read back, which is why the file is opened below.
    if (to_file)
        probe.setStandardErrorFile(error_file);
    probe.start(QStringLiteral(LOG_SINK_PROBE), {folder});
    QVERIFY(probe.waitForFinished(kConnectWaitMs));
    QCOMPARE(probe.exitCode(), 0);
    QByteArray standard_error = probe.readAllStandardError();
    if (to_file) {
        QFile file(error_file);
        QVERIFY(file.open(QIODevice::ReadOnly));
        standard_error = file.readAll();
    }
    const QStringList logged = Lines(folder + QStringLiteral("/client.log"));
    QCOMPARE(logged,
             QStringList({QStringLiteral("vl.probe: a debug line"), QStringLiteral("vl.probe: a warning")}));
    if (to_file) {
        // A redirected standard error gets a single line that says where the log is, and none of
        // the log's own lines.
        QCOMPARE(standard_error,
                 "The log is written to " + QFile::encodeName(folder + QStringLiteral("/client.log")) + '\n');
    } else {
        QCOMPARE(standard_error, QByteArray("vl.probe: a debug line\nvl.probe: a warning\n"));
    }
}
