/*
 * Tests the notice store through the signals of DatabaseManager, which works on a thread of its
 * own. Writes are mostly emitted without waiting; the tests rely on a question asked afterwards,
 * such as LoadPage or CountUnread, being answered after them. init empties the store before every
 * function and data row, so row ids and counts start afresh. Where the signals cannot show enough,
 * a SideConnection looks at or changes the database beside the manager, and LogCapture reads what
 * was logged. The last test puts the in-memory store to the same rules on what makes two notices
 * one.
 */
#include "DatabaseManagerTest.h"

#include "LogCapture.h"
#include "StoreTestSupport.h"
#include "realtime/store/DatabaseManager.h"
#include "realtime/store/MemoryNoticeStore.h"
#include "realtime/store/NoticeStatements.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <numeric>

using namespace storetest;

namespace {

// A fixed instant in UTC, so that no result hangs on the machine's clock or time zone.
const QDateTime kFirstDay(QDate(2023, 6, 1), QTime(9, 30), Qt::OffsetFromUTC, 0);

// Notices that another notice's copy must not be taken for: the same but
// for one of the fields that tell notices apart.
QVector<VLNoticeMessage> OthersThan(const VLNoticeMessage& notice)
{
    // Five copies with one difference each. The notice given must not be a like itself, or the
    // first copy would equal it. For item id 5 the last copy gets 4294967296 + 5 = 4294967301,
    // whose low 32 bits are 5 again.
    QVector<VLNoticeMessage> others(5, notice);
    others[0].message_type = VLNoticeMessage::kLike;
    others[1].message_id += 1;
    others[2].activity_id += 1;
    others[3].message_from += 1;
    // An id with the same low 32 bits, which are all the record's field holds.
    others[4].whole_message_id = NoticeItemId(notice) + (Q_INT64_C(1) << 32);
    return others;
}

// Keeps the order of the notices, so comparing the result checks the sorting as well.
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
    // The store works on another thread, so its file can be looked for only after this wait.
    WaitForStore();
    QVERIFY(DatabaseManager::instance()->thread() != QThread::currentThread());
    QVERIFY(QFile::exists(StoreFilePath()));
}

void DatabaseManagerTest::init()
{
    // When the reset fails, Qt Test does not run the function, so no test works on leftovers.
    QVERIFY(ResetStore());
}

void DatabaseManagerTest::StoredNoticeComesBackWhole()
{
    // The quotes in the text would end a string literal early if the store pasted the text into
    // its statement as it is.
    VLNoticeMessage notice =
        MakeNotice(123, NoticeSendDate(1700000000123), QString::fromUtf8("评论：写得好 'quoted'"));
    notice.message_type = VLNoticeMessage::kComment;
    // 4294967296 + 123 does not fit in 32 bits: message_id holds the 123, and only this field can
    // bring the whole id back.
    notice.whole_message_id = (Q_INT64_C(1) << 32) + 123;
    const auto stored = Store(7, notice);
    QVERIFY(stored);
    QVERIFY(stored->id > 0);
    // Sent 123 ms before the first, so it comes second on the page although it was stored later.
    // That is why page->first() below is the first notice.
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
    // QDateTime's comparison looks at the instant alone. Date and time are compared too, so that a
    // value returned in another time zone is noticed.
    QCOMPARE(loaded.send_date.date(), notice.send_date.date());
    QCOMPARE(loaded.send_date.time(), notice.send_date.time());
    QCOMPARE(loaded.read, false);
    QCOMPARE(loaded.whole_message_id, notice.whole_message_id);
    QVERIFY(page->at(1).message_text.isEmpty());
    // Made without its whole id, a notice is known by the low bits it has.
    QCOMPARE(page->at(1).whole_message_id, Q_INT64_C(124));

    // Takes the row's id, not the message id. Nothing waits for it: the page asked for next is
    // answered after it.
    emit DatabaseManager::instance()->SetNoticeMessageReadSignal(stored->id);
    const auto after = LoadPage(7, 0);
    QVERIFY(after);
    QCOMPARE(after->at(0).read, true);
    QCOMPARE(after->at(1).read, false);
}

void DatabaseManagerTest::PagesNoticesNewestFirst_data()
{
    // Message ids run from 0 to 24 and a higher id is a newer notice. The offset is page times
    // count: page 1 of four starts at 4, so it skips 24 to 21 and begins with 20.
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
        // Five notices of user 2, each half a minute after one of user 1's. If the receiver were
        // not filtered they would take places on the page.
        if (message_id % 5 == 0)
            emit DatabaseManager::instance()->StoreNoticeMessageSignal(
                2, MakeNotice(500 + message_id, kFirstDay.addSecs(60 * message_id + 30)));
    }

    // Starts after the writes, so it holds the lines of the page request alone.
    vltest::LogCapture log;
    const auto page = LoadPage(1, page_index, entry_count);
    QVERIFY(page);
    QCOMPARE(MessageIds(*page), message_ids);
    // Compares the statement's text as logged, the double space included: a change of its spacing
    // in the store has to be made here too.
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

    // Eleven notices in pages of three give 3, 3, 3 and 2. The row id is needed as second sort
    // key: among equal dates SQLite promises no order, so without it a notice could appear on two
    // pages and another on none.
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
    // The page's statement comes from the function in the store's header, while the count's is
    // written out here and does not follow a change in the store.
    const QStringList statements{
        NoticePageStatement(1, 0, 10),
        QStringLiteral("select count() from NoticeMessage where  receiver_id = 1 and "
                       "read = 0")};
    for (const QString& statement : statements) {
        // Column 3 of SQLite's query plan is the text that describes a step.
        const QVariantList plan = side.Column(QStringLiteral("explain query plan ") + statement, 3);
        QStringList details;
        for (const QVariant& detail : plan)
            details.append(detail.toString());
        const QString text = details.join(QLatin1Char('\n'));
        // The words must match exactly: a plan that says "USING COVERING INDEX" would not pass.
        QVERIFY2(text.contains(QLatin1String("USING INDEX NoticeMessagePage")), qPrintable(text));
        // SQLite names a temporary B-tree when it has to sort rows itself, that is, when the index
        // does not deliver them in order.
        QVERIFY2(!text.contains(QLatin1String("TEMP B-TREE")), qPrintable(text));
    }
}

void DatabaseManagerTest::CountsUnreadPerUser()
{
    // Row ids are kept because marking a notice as read goes by row, not by message id.
    QVector<int> first_user_ids;
    for (int index = 0; index < 3; ++index) {
        const auto stored = Store(1, MakeNotice(index, kFirstDay.addDays(index)));
        QVERIFY(stored);
        first_user_ids.append(stored->id);
    }
    for (int index = 0; index < 2; ++index)
        QVERIFY(Store(2, MakeNotice(10 + index, kFirstDay.addDays(index))));

    DatabaseManager* manager = DatabaseManager::instance();
    // One of user 1's three notices is read, which leaves two. User 2 must stay at two, and user
    // 3, who has no notices, must get the answer 0 and not an empty optional.
    emit manager->SetNoticeMessageReadSignal(first_user_ids.at(1));
    QCOMPARE(CountUnread(1), std::optional<int>(2));
    QCOMPARE(CountUnread(2), std::optional<int>(2));
    QCOMPARE(CountUnread(3), std::optional<int>(0));

    // Marks the notices of user 1 alone; the count of user 2 shows that the others were left as
    // they were.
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
    // The second insert replaces the count 3 with 7, neither adding a row nor summing the two.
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
        // "insert 1 5 3" is user 1, circle 5, count 3. A delete has no fourth word, so that word
        // is read only in the other two branches.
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
        // A missing answer gets a text of its own; otherwise it would pass for an empty list in
        // the rows that expect none.
        if (!pairs)
            return QStringList{QStringLiteral("no answer")};
        for (const VLGroupMessagePair& pair : *pairs)
            counts.append(QStringLiteral("%1:%2").arg(pair.group_id).arg(pair.message_count));
        // Sorted, so that the rows' order in the answer does not matter.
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

    // Captured only from here, when the tables already exist: a "create table" line now would mean
    // that they were made again.
    vltest::LogCapture log;
    QVERIFY(InitStore());
    // Initialises once more by the bare signal, as a program would that does not wait; the wait
    // after it lets its log lines arrive before they are searched.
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
    // The table is dropped on a second connection, so the manager learns of it only when its next
    // statement fails.
    QVERIFY(side.Execute({QStringLiteral("drop table GroupMessage")}));

    // A failing read still answers, with an empty list; a failing write
    // leaves no transaction open behind it.
    vltest::LogCapture log;
    const auto counts = LoadCircleCounts(3);
    QVERIFY(counts);
    QVERIFY(counts->isEmpty());
    emit DatabaseManager::instance()->InsertGroupMessageSignal(3, 8, 1);
    // The insert gives no answer to wait for, so this makes sure it has run before the log is
    // read.
    WaitForStore();
    QVERIFY(log.Contains(QStringLiteral("no such table: GroupMessage")));

    const auto stored = Store(3, MakeNotice(9, kFirstDay));
    QVERIFY(stored);
    QVERIFY(stored->id > 0);
    // Read through the other connection, which sees committed rows only: the notice was really
    // committed and not left in an open transaction.
    QCOMPARE(side.Column(QStringLiteral("select message_id from NoticeMessage where receiver_id = 3")),
             QVariantList{qlonglong(9)});

    // Initialising again makes the missing table.
    QVERIFY(InitStore());
    emit DatabaseManager::instance()->InsertGroupMessageSignal(3, 8, 1);
    const auto restored = LoadCircleCounts(3);
    QVERIFY(restored);
    QCOMPARE(restored->size(), 1);
}

void DatabaseManagerTest::StoresANoticeOncePerUser()
{
    const VLNoticeMessage comment = MakeNotice(5, kFirstDay, QStringLiteral("收到"));
    const auto stored = Store(1, comment);
    QVERIFY(stored);
    QVERIFY(stored->id > 0);
    // The server sent it again: it comes back as the row it has.
    VLNoticeMessage resent = comment;
    // Five seconds later than the original: the send date does not tell notices apart, and the row
    // keeps the date it was first stored with.
    resent.send_date = kFirstDay.addSecs(5);
    const auto again = Store(1, resent);
    QVERIFY(again);
    QCOMPARE(again->id, stored->id);
    const auto page = LoadPage(1, 0);
    QVERIFY(page);
    QCOMPARE(page->size(), 1);
    QCOMPARE(page->first().send_date, kFirstDay);
    QCOMPARE(CountUnread(1), std::optional<int>(1));

    // Another user's copy, and notices that differ in what tells them apart,
    // are notices of their own.
    const auto other_user = Store(2, comment);
    QVERIFY(other_user);
    QVERIFY(other_user->id > stored->id);
    QVector<int> other_rows;
    // Each copy differs from the comment in one field, and each must get a new row, with an id
    // above those given so far.
    for (const VLNoticeMessage& other : OthersThan(comment)) {
        const auto row = Store(1, other);
        QVERIFY(row);
        QVERIFY(row->id > other_user->id);
        other_rows.append(row->id);
    }
    // A second pass with the same five notices must find the rows of the first and add none.
    for (int n = 0; n < other_rows.size(); ++n)
        QCOMPARE(Store(1, OthersThan(comment).at(n))->id, other_rows.at(n));
    // The comment and its five variants make six, all unread.
    QCOMPARE(LoadPage(1, 0)->size(), 6);
    QCOMPARE(CountUnread(1), std::optional<int>(6));
    QCOMPARE(CountUnread(2), std::optional<int>(1));
}

void DatabaseManagerTest::StoresAnEnvelopesNoticesTogether()
{
    // Already in the store when the list arrives, so the answer must leave it out.
    const VLNoticeMessage held = MakeNotice(1, kFirstDay, QStringLiteral("早到的"));
    QVERIFY(Store(3, held));
    const VLNoticeMessage like = MakeNotice(2, kFirstDay.addSecs(60));
    const VLNoticeMessage comment = MakeNotice(3, kFirstDay.addSecs(120), QStringLiteral("新的"));

    // The answer names the notices new to the store, with their rows; a
    // notice twice in one list is one notice.
    const auto answer = StoreNew(3, {held, like, comment, like});
    QVERIFY(answer);
    QCOMPARE(MessageIds(*answer), (QVector<int>{2, 3}));
    QVERIFY(answer->at(0).id > 0);
    QCOMPARE(answer->at(1).id, answer->at(0).id + 1);
    // The page is sorted by send date: 120 seconds, 60 seconds, then the first day itself.
    QCOMPARE(MessageIds(*LoadPage(3, 0)), (QVector<int>{3, 2, 1}));
    const auto none_new = StoreNew(3, {comment, held});
    QVERIFY(none_new);
    QVERIFY(none_new->isEmpty());
    QCOMPARE(CountUnread(3), std::optional<int>(3));

    // Stored in one transaction: when one of them cannot be stored, none is,
    // and all of them are still new to the user.
    {
        // The trigger is part of the database, so it stays when this connection closes and also
        // applies to the manager's inserts.
        SideConnection side;
        QVERIFY(side.Execute({QStringLiteral(
            "create trigger refuse_666 before insert on NoticeMessage when new.message_id = 666 "
            "begin select raise(abort, 'refused'); end")}));
    }
    vltest::LogCapture log;
    // Message 4 comes before the refused 666, so it is inserted first and its absence from the
    // page below proves the rollback. The answer is the whole list, even held, which has a row
    // from before; the id 0 says that no row stands behind these entries.
    const auto refused = StoreNew(3, {MakeNotice(4, kFirstDay), MakeNotice(666, kFirstDay), held});
    QVERIFY(refused);
    QCOMPARE(MessageIds(*refused), (QVector<int>{4, 666, 1}));
    for (const VLNoticeMessage& notice : *refused)
        QCOMPARE(notice.id, 0);
    QVERIFY(log.Contains(QStringLiteral("refused")));
    QCOMPARE(MessageIds(*LoadPage(3, 0)), (QVector<int>{3, 2, 1}));
}

void DatabaseManagerTest::MemoryStoreKeepsANoticeOnce()
{
    // Called directly on the test's thread, without signals or a file.
    MemoryNoticeStore memory;
    const VLNoticeMessage comment = MakeNotice(5, kFirstDay, QStringLiteral("收到"));
    // Set to the opposite of the expected value, so that a call which leaves it untouched is
    // noticed.
    bool was_held = true;
    const VLNoticeMessage stored = memory.Store(1, comment, &was_held);
    QVERIFY(!was_held);
    QVERIFY(stored.id > 0);
    // The second call returns the row of the first and reports the notice as held.
    QCOMPARE(memory.Store(1, comment, &was_held).id, stored.id);
    QVERIFY(was_held);
    QVERIFY(memory.Store(2, comment, &was_held).id != stored.id);
    QVERIFY(!was_held);
    // Every variant is stored twice: new the first time, the same row and held the second.
    for (const VLNoticeMessage& other : OthersThan(comment)) {
        const int row = memory.Store(1, other, &was_held).id;
        QVERIFY(!was_held);
        QCOMPARE(memory.Store(1, other, &was_held).id, row);
        QVERIFY(was_held);
    }
    // The comment and its five variants; the copy stored for user 2 must not be among them.
    QCOMPARE(memory.Page(1, 0, 10).size(), 6);
    QCOMPARE(memory.CountUnread(1), 6);
}
