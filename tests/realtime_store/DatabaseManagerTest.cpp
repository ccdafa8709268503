#include "DatabaseManagerTest.h"

#include "LogCapture.h"
#include "StoreTestSupport.h"
#include "realtime/store/DatabaseManager.h"
#include "realtime/store/NoticeStatements.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <numeric>

using namespace storetest;

namespace {

const QDateTime kFirstDay(QDate(2023, 6, 1), QTime(9, 30), Qt::OffsetFromUTC, 0);

QVector<int> MessageIds(const QVector<VLNoticeMessage>& notices)
{
    QVector<int> ids;
    for (const VLNoticeMessage& notice : notices)
        ids.append(notice.message_id);
    return ids;
}

}  // namespace

void DatabaseManagerTest::initTestCase()
{
    StartStore();
    WaitForStore();
    QVERIFY(DatabaseManager::instance()->thread() != QThread::currentThread());
    QVERIFY(QFile::exists(StoreFilePath()));
}

void DatabaseManagerTest::init()
{
    QVERIFY(ResetStore());
}

void DatabaseManagerTest::StoredNoticeComesBackWhole()
{
    VLNoticeMessage notice =
        MakeNotice(123, NoticeSendDate(1700000000123), QString::fromUtf8("评论：写得好 'quoted'"));
    notice.message_type = VLNoticeMessage::kComment;
    const auto stored = Store(7, notice);
    QVERIFY(stored);
    QVERIFY(stored->id > 0);
    const auto second = Store(7, MakeNotice(124, NoticeSendDate(1700000000000)));
    QVERIFY(second);
    QCOMPARE(second->id, stored->id + 1);

    const auto page = LoadPage(7, 0);
    QVERIFY(page);
    QCOMPARE(page->size(), 2);
    const VLNoticeMessage loaded = page->first();
    QCOMPARE(loaded.id, stored->id);
    QCOMPARE(loaded.message_type, notice.message_type);
    QCOMPARE(loaded.message_id, notice.message_id);
    QCOMPARE(loaded.activity_id, notice.activity_id);
    QCOMPARE(loaded.group_id, notice.group_id);
    QCOMPARE(loaded.message_from, notice.message_from);
    QCOMPARE(loaded.message_text, notice.message_text);
    QCOMPARE(loaded.send_date, notice.send_date);
    QCOMPARE(loaded.send_date.date(), notice.send_date.date());
    QCOMPARE(loaded.send_date.time(), notice.send_date.time());
    QCOMPARE(loaded.read, false);
    QVERIFY(page->at(1).message_text.isEmpty());

    emit DatabaseManager::instance()->SetNoticeMessageReadSignal(stored->id);
    const auto after = LoadPage(7, 0);
    QVERIFY(after);
    QCOMPARE(after->at(0).read, true);
    QCOMPARE(after->at(1).read, false);
}

void DatabaseManagerTest::PagesNoticesNewestFirst_data()
{
    QTest::addColumn<int>("page_index");
    QTest::addColumn<int>("entry_count");  // -1: the signal's default
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QVector<int>>("message_ids");

    QTest::newRow("first page") << 0 << -1 << " limit 0 , 10"
                                << QVector<int>{24, 23, 22, 21, 20, 19, 18, 17, 16, 15};
    QTest::newRow("second page") << 1 << -1 << " limit 10 , 10"
                                 << QVector<int>{14, 13, 12, 11, 10, 9, 8, 7, 6, 5};
    QTest::newRow("last, short page") << 2 << -1 << " limit 20 , 10" << QVector<int>{4, 3, 2, 1, 0};
    QTest::newRow("past the end") << 3 << -1 << " limit 30 , 10" << QVector<int>{};
    QTest::newRow("pages of four") << 1 << 4 << " limit 4 , 4" << QVector<int>{20, 19, 18, 17};
}

void DatabaseManagerTest::PagesNoticesNewestFirst()
{
    QFETCH(int, page_index);
    QFETCH(int, entry_count);
    QFETCH(QString, limit);
    QFETCH(QVector<int>, message_ids);

    // 25 notices a minute apart, stored out of order, among another user's
    // that fall between them.
    QVector<int> order(25);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), *QRandomGenerator::global());
    for (int message_id : order) {
        emit DatabaseManager::instance()->StoreNoticeMessageSignal(
            1, MakeNotice(message_id, kFirstDay.addSecs(60 * message_id)));
        if (message_id % 5 == 0)
            emit DatabaseManager::instance()->StoreNoticeMessageSignal(
                2, MakeNotice(500 + message_id, kFirstDay.addSecs(60 * message_id + 30)));
    }

    vltest::LogCapture log;
    const auto page = LoadPage(1, page_index, entry_count);
    QVERIFY(page);
    QCOMPARE(MessageIds(*page), message_ids);
    QVERIFY2(log.Contains(
                 QStringLiteral(
                     "select * from NoticeMessage where receiver_id=1 ORDER BY  send_date DESC, id DESC") +
                 limit),
             qPrintable(log.Lines().join(QLatin1Char('\n'))));
}

void DatabaseManagerTest::PagesSplitNoticesOfOneInstant()
{
    // A history pull can store many notices of the same instant: the pages
    // must hold each of them once, newest stored first.
    for (int message_id = 0; message_id < 11; ++message_id)
        QVERIFY(Store(1, MakeNotice(message_id, message_id < 9 ? kFirstDay : kFirstDay.addSecs(-60))));

    QVector<int> paged;
    for (int page_index = 0; page_index < 4; ++page_index) {
        const auto page = LoadPage(1, page_index, 3);
        QVERIFY(page);
        paged += MessageIds(*page);
    }
    QCOMPARE(paged, (QVector<int>{8, 7, 6, 5, 4, 3, 2, 1, 0, 10, 9}));
}

void DatabaseManagerTest::PageIsFoundThroughTheIndex()
{
    // On the encrypted file every page read is a decryption: the page and the
    // unread count must search the index, not scan and sort the table.
    SideConnection side;
    QVERIFY(side.IsOpen());
    const QStringList statements{
        NoticePageStatement(1, 0, 10),
        QStringLiteral("select count() from NoticeMessage where  receiver_id = 1 and "
                       "read = 0")};
    for (const QString& statement : statements) {
        const QVariantList plan = side.Column(QStringLiteral("explain query plan ") + statement, 3);
        QStringList details;
        for (const QVariant& detail : plan)
            details.append(detail.toString());
        const QString text = details.join(QLatin1Char('\n'));
        QVERIFY2(text.contains(QLatin1String("USING INDEX NoticeMessagePage")), qPrintable(text));
        QVERIFY2(!text.contains(QLatin1String("TEMP B-TREE")), qPrintable(text));
    }
}

void DatabaseManagerTest::CountsUnreadPerUser()
{
    QVector<int> first_user_ids;
    for (int index = 0; index < 3; ++index) {
        const auto stored = Store(1, MakeNotice(index, kFirstDay.addDays(index)));
        QVERIFY(stored);
        first_user_ids.append(stored->id);
    }
    for (int index = 0; index < 2; ++index)
        QVERIFY(Store(2, MakeNotice(10 + index, kFirstDay.addDays(index))));

    DatabaseManager* manager = DatabaseManager::instance();
    emit manager->SetNoticeMessageReadSignal(first_user_ids.at(1));
    QCOMPARE(CountUnread(1), std::optional<int>(2));
    QCOMPARE(CountUnread(2), std::optional<int>(2));
    QCOMPARE(CountUnread(3), std::optional<int>(0));

    emit manager->SetAllNoticeMessageReadSignal(1);
    QCOMPARE(CountUnread(1), std::optional<int>(0));
    QCOMPARE(CountUnread(2), std::optional<int>(2));
    const auto page = LoadPage(1, 0);
    QVERIFY(page);
    QVERIFY(
        std::all_of(page->begin(), page->end(), [](const VLNoticeMessage& notice) { return notice.read; }));
}

void DatabaseManagerTest::KeepsCircleCountsPerUser_data()
{
    // Operations "insert user circle count", "update user circle count",
    // "delete user circle"; then the counts of users 1 and 2 as "circle:count".
    QTest::addColumn<QStringList>("operations");
    QTest::addColumn<QStringList>("first_user");
    QTest::addColumn<QStringList>("second_user");

    QTest::newRow("none yet") << QStringList{} << QStringList{} << QStringList{};
    QTest::newRow("insert twice keeps one row")
        << QStringList{"insert 1 5 3", "insert 1 5 7"} << QStringList{"5:7"} << QStringList{};
    QTest::newRow("update changes the row")
        << QStringList{"insert 1 5 3", "update 1 5 9"} << QStringList{"5:9"} << QStringList{};
    QTest::newRow("update of a missing row adds none")
        << QStringList{"update 1 5 9"} << QStringList{} << QStringList{};
    QTest::newRow("users keep their own")
        << QStringList{"insert 1 5 3", "insert 2 5 8", "update 2 5 1", "insert 1 6 4"}
        << QStringList{"5:3", "6:4"} << QStringList{"5:1"};
    QTest::newRow("delete takes one circle of one user")
        << QStringList{"insert 1 5 3", "insert 1 6 4", "insert 2 5 8", "delete 1 5"} << QStringList{"6:4"}
        << QStringList{"5:8"};
}

void DatabaseManagerTest::KeepsCircleCountsPerUser()
{
    QFETCH(QStringList, operations);
    QFETCH(QStringList, first_user);
    QFETCH(QStringList, second_user);

    DatabaseManager* manager = DatabaseManager::instance();
    for (const QString& operation : operations) {
        const QStringList words = operation.split(QLatin1Char(' '));
        const int user = words.at(1).toInt();
        const int circle = words.at(2).toInt();
        if (words.at(0) == QLatin1String("insert"))
            emit manager->InsertGroupMessageSignal(user, circle, words.at(3).toInt());
        else if (words.at(0) == QLatin1String("update"))
            emit manager->UpdateGroupMessageSignal(user, circle, words.at(3).toInt());
        else
            emit manager->DeleteGroupMessageSignal(user, circle);
    }

    const auto counts_of = [](int user) {
        QStringList counts;
        const auto pairs = LoadCircleCounts(user);
        if (!pairs)
            return QStringList{QStringLiteral("no answer")};
        for (const VLGroupMessagePair& pair : *pairs)
            counts.append(QStringLiteral("%1:%2").arg(pair.group_id).arg(pair.message_count));
        counts.sort();
        return counts;
    };
    QCOMPARE(counts_of(1), first_user);
    QCOMPARE(counts_of(2), second_user);
}

void DatabaseManagerTest::SecondInitialisationKeepsEverything()
{
    const auto stored = Store(4, MakeNotice(1, kFirstDay, QStringLiteral("kept")));
    QVERIFY(stored);
    emit DatabaseManager::instance()->InsertGroupMessageSignal(4, 77, 2);

    vltest::LogCapture log;
    QVERIFY(InitStore());
    emit DatabaseManager::instance()->InitDatabaseSignal();
    WaitForStore();
    QVERIFY(!log.Contains(QStringLiteral("create table")));

    const auto page = LoadPage(4, 0);
    QVERIFY(page);
    QCOMPARE(page->size(), 1);
    QCOMPARE(page->first().id, stored->id);
    QCOMPARE(page->first().message_text, QStringLiteral("kept"));
    const auto counts = LoadCircleCounts(4);
    QVERIFY(counts);
    QCOMPARE(counts->size(), 1);
    QCOMPARE(counts->first().message_count, 2);
}

void DatabaseManagerTest::FailedStatementLeavesLaterOperationsWorking()
{
    SideConnection side;
    QVERIFY(side.IsOpen());
    QVERIFY(side.Execute({QStringLiteral("drop table GroupMessage")}));

    // A failing read still answers, with an empty list; a failing write
    // leaves no transaction open behind it.
    vltest::LogCapture log;
    const auto counts = LoadCircleCounts(3);
    QVERIFY(counts);
    QVERIFY(counts->isEmpty());
    emit DatabaseManager::instance()->InsertGroupMessageSignal(3, 8, 1);
    WaitForStore();
    QVERIFY(log.Contains(QStringLiteral("no such table: GroupMessage")));

    const auto stored = Store(3, MakeNotice(9, kFirstDay));
    QVERIFY(stored);
    QVERIFY(stored->id > 0);
    QCOMPARE(side.Column(QStringLiteral("select message_id from NoticeMessage where receiver_id = 3")),
             QVariantList{qlonglong(9)});

    // Initialising again makes the missing table.
    QVERIFY(InitStore());
    emit DatabaseManager::instance()->InsertGroupMessageSignal(3, 8, 1);
    const auto restored = LoadCircleCounts(3);
    QVERIFY(restored);
    QCOMPARE(restored->size(), 1);
}
