/*
 * Runs a separate writer process against a freshly reset store and kills it with SIGKILL once it
 * has reported enough message ids. The ids read from its output are then compared with the rows
 * this process loads after initialising the store again.
 */
#include "StoreCrashTest.h"

#include "StoreTestSupport.h"

#include <QProcess>
#include <QSet>
#include <QTest>

#include <sys/types.h>
#include <csignal>

using namespace storetest;

namespace {
constexpr int kUserId = 31;
constexpr int kStoredBeforeKill = 300;
}  // namespace

void StoreCrashTest::initTestCase()
{
    StartStore();
    QVERIFY(ResetStore());
}

void StoreCrashTest::KilledWriterLosesNoStoredNotice()
{
    // The writer prints the message id of every notice whose store has
    // finished (its commit done) and keeps many more queued behind it.
    QProcess writer;
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    writer.start(QStringLiteral(STORE_BURST_PROGRAM), {QString::number(kUserId)});
    QVERIFY2(writer.waitForStarted(30000), qPrintable(writer.errorString()));

    QSet<int> reported;
    QByteArray pending;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            pending += writer.readAllStandardOutput();
            int end;
            // Only whole lines are taken: if a read ends in "12" and the next brings "3\n", the
            // digits wait in pending and give 123, not 12.
            while ((end = pending.indexOf('\n')) >= 0) {
                reported.insert(pending.left(end).toInt());
                pending.remove(0, end + 1);
            }
            return reported.size() >= kStoredBeforeKill || writer.state() != QProcess::Running;
        }(),
        120000);
    // The wait also ends when the writer exits by itself, which would leave nothing to kill.
    QCOMPARE(writer.state(), QProcess::Running);
    ::kill(pid_t(writer.processId()), SIGKILL);
    QVERIFY(writer.waitForFinished(30000));
    QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
    // Lines that arrived after the kill was decided were stored too.
    pending += writer.readAllStandardOutput();
    for (const QByteArray& line : pending.split('\n')) {
        if (line.size() > 0 && pending.endsWith('\n'))
            reported.insert(line.toInt());
    }

    QVERIFY(InitStore());
    const auto all = LoadPage(kUserId, 0, 1000000);
    QVERIFY(all);
    QSet<int> found;
    QSet<int> row_ids;
    for (const VLNoticeMessage& notice : *all) {
        found.insert(notice.message_id);
        row_ids.insert(notice.id);
    }
    // The sizes match only if no row id came back twice.
    QCOMPARE(row_ids.size(), all->size());
    // A subset check, not equality, since a store can commit before its id is printed.
    QVERIFY2(found.contains(reported),
             qPrintable(QStringLiteral("%1 reported, %2 found").arg(reported.size()).arg(found.size())));

    SideConnection check;
    QCOMPARE(check.Column(QStringLiteral("PRAGMA integrity_check")), QVariantList{QStringLiteral("ok")});
}
