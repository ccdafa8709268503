#include "StoreFileTest.h"

#include "LogCapture.h"
#include "StoreTestSupport.h"
#include "common/constants/AppSettings.h"
#include "realtime/store/DatabaseManager.h"
#include "realtime/store/NoticeStatements.h"
#include "realtime/store/StoreFormat.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace storetest;

Q_DECLARE_METATYPE(storetest::DamagedFile)

namespace {

const QDateTime kSendDate(QDate(2024, 2, 29), QTime(23, 59, 58, 765), Qt::OffsetFromUTC, 0);

// The index by which format 4 kept a notice once: the low 32 bits of its
// comment, like or activity id, as the record's field holds them.
const QString kFormat4OnceIndex = QStringLiteral(
    "create unique index NoticeMessageOnce on NoticeMessage(receiver_id, message_type, message_id, "
    "activity_id, message_from)");

// A comment of user 3001 on activity 9001 in circle 301, for user 5.
VLNoticeMessage CommentOn9001(qint64 comment_id, const QString& text)
{
    VLNoticeMessage comment;
    comment.message_type = VLNoticeMessage::kComment;
    comment.message_id = int(quint32(comment_id));
    comment.whole_message_id = comment_id;
    comment.activity_id = 9001;
    comment.group_id = 301;
    comment.message_from = 3001;
    comment.message_text = text;
    comment.send_date = kSendDate;
    return comment;
}

// The operations of ResultsOfEveryOperation that deliver a result.
constexpr int kOperationsWithResults = 4;

// Every operation, with the number of results it delivered.
int ResultsOfEveryOperation()
{
    int results = 0;
    results += LoadPage(1, 0) ? 1 : 0;
    results += CountUnread(1) ? 1 : 0;
    results += Store(1, MakeNotice(99, kSendDate, QStringLiteral("late"))) ? 1 : 0;
    results += LoadCircleCounts(1) ? 1 : 0;
    DatabaseManager* manager = DatabaseManager::instance();
    emit manager->SetNoticeMessageReadSignal(1);
    emit manager->SetAllNoticeMessageReadSignal(1);
    emit manager->InsertGroupMessageSignal(1, 2, 3);
    emit manager->UpdateGroupMessageSignal(1, 2, 4);
    emit manager->DeleteGroupMessageSignal(1, 2);
    WaitForStore();
    return results;
}

}  // namespace

void StoreFileTest::initTestCase()
{
    StartStore();
    WaitForStore();
}

void StoreFileTest::init()
{
    SetPasswordSetting(std::nullopt);
    QVERIFY(ResetStore());
}

void StoreFileTest::cleanup()
{
    SetPasswordSetting(std::nullopt);
}

void StoreFileTest::FileIsEncrypted()
{
    const QString text = QStringLiteral("a comment nobody else reads");
    QVERIFY(Store(1, MakeNotice(1, kSendDate, text)));
    WaitForStore();

    const QByteArray bytes = FileBytes(StoreFilePath());
    QVERIFY(!bytes.isEmpty());
    QVERIFY(!bytes.startsWith("SQLite format 3"));
    QVERIFY(!bytes.contains(text.toUtf8()));
    QVERIFY(!bytes.contains("NoticeMessage"));

    {
        QSqlDatabase plain = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plain"));
        plain.setDatabaseName(StoreFilePath());
        QVERIFY(plain.open());
        QSqlQuery query(plain);
        QVERIFY(!query.exec(QStringLiteral("select * from NoticeMessage")));
        QVERIFY2(query.lastError().databaseText().contains(QLatin1String("not a database")),
                 qPrintable(query.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("plain"));

    SideConnection keyed;
    QCOMPARE(keyed.Column(QStringLiteral("select message_text from NoticeMessage")), QVariantList{text});
}

void StoreFileTest::BadPasswordChangesNothing_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("logged");
    // A file that does not open under the password is one the store cannot
    // read: the run's notices are kept in memory.
    QTest::addColumn<bool>("in_memory");

    QTest::newRow("wrong password")
        << "not-the-password-of-this-file"
        << "Can not open connection: Error opening database: file is encrypted or is not a database" << true;
    QTest::newRow("empty password") << ""
                                    << "Can not open connection: the database password setting is empty"
                                    << false;
}

void StoreFileTest::BadPasswordChangesNothing()
{
    QFETCH(QString, password);
    QFETCH(QString, logged);
    QFETCH(bool, in_memory);

    const QString right_password = DatabasePassword();
    const auto stored = Store(1, MakeNotice(1, kSendDate, QStringLiteral("before")));
    QVERIFY(stored);
    QVERIFY(stored->id > 0);
    const QByteArray before = FileBytes(StoreFilePath());

    SetPasswordSetting(password);
    {
        vltest::LogCapture log;
        QCOMPARE(InitStore(), in_memory);
        QCOMPARE(ResultsOfEveryOperation(), in_memory ? kOperationsWithResults : 0);
        QVERIFY2(log.Contains(logged), qPrintable(log.Lines().join(QLatin1Char('\n'))));
        const QStringList lines = log.Lines();
        for (const QString& line : lines) {
            QVERIFY(!line.contains(right_password));
            QVERIFY(password.isEmpty() || !line.contains(password));
        }
    }
    QVERIFY(FileBytes(StoreFilePath()) == before);

    // With the right password again, everything is there.
    SetPasswordSetting(std::nullopt);
    QVERIFY(InitStore());
    const auto page = LoadPage(1, 0);
    QVERIFY(page);
    QCOMPARE(page->size(), 1);
    QCOMPARE(page->first().message_text, QStringLiteral("before"));
}

void StoreFileTest::OlderFormatMigrates_data()
{
    // A file as earlier releases left it: the tables made by the same
    // statements, no format recorded.
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QVector<int>>("message_ids");
    QTest::addColumn<int>("circle_count");
    QTest::addColumn<int>("late_hours");       // how late the file stored the send dates
    QTest::addColumn<int>("display_entries");  // of user 7, kept in the file

    const QString notice_table = QStringLiteral(
        "create table NoticeMessage(id Integer  primary key  AUTOINCREMENT,message_type int,message_id "
        "int,activity_id int,group_id int,message_from int,message_text text,send_date datetime,read "
        "bool,receiver_id int)");
    const QString circle_table = QStringLiteral(
        "create table GroupMessage(group_id int ,message_count int,receiver_id int,primary key(group_id, "
        "receiver_id))");
    const QString notices = QStringLiteral(
        "insert into NoticeMessage(message_type, message_id, activity_id, group_id, message_from, "
        "message_text, "
        "send_date, read, receiver_id) values (0, 41, 1, 2, 3, 'older', '2019-05-01T08:00:00.000+08:00', 0, "
        "5), "
        "(1, 42, 1, 2, 3, '', '2019-05-02T00:00:00.000Z', 1, 5)");
    const QString counts = QStringLiteral("insert into GroupMessage values (9, 4, 5)");

    QTest::newRow("empty file") << QStringList{QStringLiteral("PRAGMA user_version = 0")} << QVector<int>{}
                                << 0 << 8 << 0;
    QTest::newRow("both tables with rows")
        << QStringList{notice_table, circle_table, notices, counts} << QVector<int>{42, 41} << 4 << 8 << 0;
    QTest::newRow("notice table only")
        << QStringList{notice_table, notices} << QVector<int>{42, 41} << 0 << 8 << 0;
    // Format 1 still stored the send dates eight hours late.
    QTest::newRow("format 1") << QStringList{notice_table, circle_table, notices, counts,
                                             QStringLiteral("PRAGMA user_version = 1")}
                              << QVector<int>{42, 41} << 4 << 8 << 0;
    // Format 2 had no table for the display values of notice rows.
    QTest::newRow("format 2") << QStringList{notice_table, circle_table, counts,
                                             QStringLiteral("PRAGMA user_version = 2")}
                              << QVector<int>{} << 4 << 8 << 0;
    // Format 3 as that release left a file: the page index and the display
    // values, and nothing that keeps a notice once.
    const QStringList format_3_file{
        notice_table,
        circle_table,
        QStringLiteral("create index NoticeMessagePage on NoticeMessage(receiver_id, send_date)"),
        QStringLiteral("create table NoticeDisplayCache(kind text, item_id int, value text, "
                       "receiver_id int, primary key(kind, item_id, receiver_id))"),
        notices,
        counts,
        QStringLiteral("insert into NoticeDisplayCache values ('group_name', 2, '教研室', 7), "
                       "('user_nickname', 3, '张伟', 7)")};
    QTest::newRow("format 3") << (format_3_file + QStringList{QStringLiteral("PRAGMA user_version = 3")})
                              << QVector<int>{42, 41} << 4 << 0 << 2;
    // Format 4, the previous one: a notice once by the low bits of its id.
    QTest::newRow("format 4") << (format_3_file +
                                  QStringList{kFormat4OnceIndex, QStringLiteral("PRAGMA user_version = 4")})
                              << QVector<int>{42, 41} << 4 << 0 << 2;
}

void StoreFileTest::OlderFormatMigrates()
{
    QFETCH(QStringList, statements);
    QFETCH(QVector<int>, message_ids);
    QFETCH(int, circle_count);
    QFETCH(int, late_hours);
    QFETCH(int, display_entries);

    WaitForStore();
    QVERIFY(QFile::remove(StoreFilePath()));
    {
        SideConnection older;
        QVERIFY(older.IsOpen());
        QVERIFY(older.Execute(statements));
    }

    // Formats before 2 stored each send date eight hours after the server's
    // instant; it comes back as that instant, once, however often the file
    // is opened.
    const QDateTime older(QDate(2019, 5, 1), QTime(0, 0), Qt::UTC);
    const QDateTime newer(QDate(2019, 5, 2), QTime(0, 0), Qt::UTC);
    for (int opening = 0; opening < 2; ++opening) {
        QVERIFY(InitStore());
        const auto page = LoadPage(5, 0);
        QVERIFY(page);
        QVector<int> ids;
        for (const VLNoticeMessage& notice : *page)
            ids.append(notice.message_id);
        QCOMPARE(ids, message_ids);
        if (!page->isEmpty()) {
            QCOMPARE(page->last().send_date, older.addSecs(-3600 * late_hours));
            QCOMPARE(page->first().send_date, newer.addSecs(-3600 * late_hours));
            QCOMPARE(page->last().message_text, QStringLiteral("older"));
            QCOMPARE(page->first().read, true);
        }
    }
    const auto counts = LoadCircleCounts(5);
    QVERIFY(counts);
    QCOMPARE(counts->size(), circle_count ? 1 : 0);
    if (circle_count)
        QCOMPARE(counts->first().message_count, circle_count);
    QCOMPARE(LoadDisplayCache(7)->size(), display_entries);
    // Each notice is stored once now: the older comment sent again is its row.
    if (!message_ids.isEmpty()) {
        VLNoticeMessage comment;
        comment.message_id = 41;
        comment.activity_id = 1;
        comment.group_id = 2;
        comment.message_from = 3;
        comment.message_text = QStringLiteral("older");
        comment.send_date = older;
        const auto again = Store(5, comment);
        QVERIFY(again);
        QCOMPARE(again->id, LoadPage(5, 0)->last().id);
        QCOMPARE(LoadPage(5, 0)->size(), message_ids.size());
    }

    // Usable as a file of this release, and marked so.
    const auto stored = Store(5, MakeNotice(43, kSendDate));
    QVERIFY(stored);
    QCOMPARE(stored->id, message_ids.size() + 1);
    emit DatabaseManager::instance()->InsertGroupMessageSignal(5, 10, 1);
    const auto more_counts = LoadCircleCounts(5);
    QVERIFY(more_counts);
    QCOMPARE(more_counts->size(), circle_count ? 2 : 1);
    // The display values of notice rows are kept per user, and cleared.
    emit DatabaseManager::instance()->StoreNoticeDisplayEntrySignal(
        5, {QStringLiteral("user_nickname"), 3, QStringLiteral("O'Brien \"张伟\"; --")});
    emit DatabaseManager::instance()->StoreNoticeDisplayEntrySignal(
        5, {QStringLiteral("user_nickname"), 3, QStringLiteral("张伟")});
    emit DatabaseManager::instance()->StoreNoticeDisplayEntrySignal(
        6, {QStringLiteral("group_name"), 2, QStringLiteral("教研室")});
    auto entries = LoadDisplayCache(5);
    QVERIFY(entries);
    QCOMPARE(entries->size(), 1);
    QCOMPARE(entries->first().kind, QStringLiteral("user_nickname"));
    QCOMPARE(entries->first().item_id, 3);
    QCOMPARE(entries->first().value, QStringLiteral("张伟"));
    emit DatabaseManager::instance()->ClearNoticeDisplayCacheSignal(5);
    entries = LoadDisplayCache(5);
    QVERIFY(entries);
    QVERIFY(entries->isEmpty());
    QCOMPARE(LoadDisplayCache(6)->size(), 1);

    SideConnection current;
    QCOMPARE(current.Column(QStringLiteral("PRAGMA user_version")),
             QVariantList{qlonglong(kCurrentStoreFormat)});
    QCOMPARE(
        current.Column(QStringLiteral("select name from sqlite_master where type = 'index' and tbl_name = "
                                      "'NoticeMessage' order by name")),
        (QVariantList{QStringLiteral("NoticeMessageOnce"), QStringLiteral("NoticeMessagePage")}));
}

void StoreFileTest::CopiesOfANoticeAreFoldedOnce()
{
    // A file of the previous format in which the same comment was stored
    // three times (the server sent it again), read once in the notice list.
    WaitForStore();
    QVERIFY(QFile::remove(StoreFilePath()));
    {
        SideConnection older;
        QVERIFY(older.Execute(
            {CreateNoticeTableStatement(QStringLiteral("NoticeMessage")),
             CreateGroupTableStatement(QStringLiteral("GroupMessage")),
             QStringLiteral("insert into NoticeMessage(message_type, message_id, activity_id, group_id, "
                            "message_from, message_text, send_date, read, receiver_id) values "
                            "(0, 41, 1, 2, 3, '收到', '2024-01-01T08:00:00.000Z', 0, 5), "
                            "(1, 42, 1, 2, 3, '', '2024-01-01T09:00:00.000Z', 0, 5), "
                            "(0, 41, 1, 2, 3, '收到', '2024-01-01T08:00:00.000Z', 1, 5), "
                            "(0, 41, 1, 2, 4, '也收到', '2024-01-01T10:00:00.000Z', 0, 5), "
                            "(0, 41, 1, 2, 3, '收到', '2024-01-01T08:00:00.000Z', 0, 6), "
                            "(0, 41, 1, 2, 3, '收到', '2024-01-01T08:00:00.000Z', 0, 5)"),
             QStringLiteral("PRAGMA user_version = 3")}));
    }
    QVERIFY(InitStore());

    // The first row of the comment stays, read because a copy was; the
    // other sender's comment, the like and the other user's copy stay too.
    const auto page = LoadPage(5, 0);
    QVERIFY(page);
    QStringList rows;
    for (const VLNoticeMessage& notice : *page)
        rows << QStringLiteral("%1 %2 %3 from %4 %5")
                    .arg(notice.id)
                    .arg(notice.message_type)
                    .arg(notice.message_id)
                    .arg(notice.message_from)
                    .arg(notice.read ? QStringLiteral("read") : QStringLiteral("unread"));
    QCOMPARE(rows, (QStringList{"4 0 41 from 4 unread", "2 1 42 from 3 unread", "1 0 41 from 3 read"}));
    QCOMPARE(CountUnread(5), std::optional<int>(2));
    QCOMPARE(LoadPage(6, 0)->size(), 1);

    // The index refuses a copy that a statement of its own would insert.
    SideConnection current;
    QVERIFY(!current.Execute({QStringLiteral(
        "insert into NoticeMessage(message_type, message_id, activity_id, group_id, message_from, "
        "message_text, send_date, read, receiver_id, whole_message_id) values (1, 42, 1, 2, 3, '', "
        "'2024-01-02T00:00:00.000Z', 0, 5, 42)")}));
}

void StoreFileTest::NewerFormatIsRefusedUntouched()
{
    QVERIFY(Store(1, MakeNotice(1, kSendDate, QStringLiteral("from a later release"))));
    WaitForStore();
    {
        SideConnection later;
        QVERIFY(later.Execute({QStringLiteral("PRAGMA user_version = %1").arg(kCurrentStoreFormat + 1)}));
    }
    const QByteArray before = FileBytes(StoreFilePath());

    vltest::LogCapture log;
    QVERIFY(!InitStore());
    QCOMPARE(ResultsOfEveryOperation(), 0);
    QVERIFY2(log.Contains(QStringLiteral("newer than format %1 of this program").arg(kCurrentStoreFormat)),
             qPrintable(log.Lines().join(QLatin1Char('\n'))));
    QVERIFY(FileBytes(StoreFilePath()) == before);
}

void StoreFileTest::CommentsSharingLowBitsAreTwoNotices_data()
{
    // What the store's file is before it opens: statements on a new file,
    // or on the file of this release.
    QTest::addColumn<bool>("on_current_file");
    QTest::addColumn<QStringList>("statements");
    // Comments the file holds, each sent again after it opened.
    QTest::addColumn<QVector<qint64>>("held");

    QTest::newRow("new file") << false << QStringList{} << QVector<qint64>{};
    // As the previous release left it, with a comment whose id fills 32
    // bits (stored as a negative int) beside a small one.
    QTest::newRow("file of format 4")
        << false
        << QStringList{CreateNoticeTableStatement(QStringLiteral("NoticeMessage")),
                       CreateGroupTableStatement(QStringLiteral("GroupMessage")),
                       QStringLiteral(
                           "create index NoticeMessagePage on NoticeMessage(receiver_id, send_date)"),
                       QStringLiteral("create table NoticeDisplayCache(kind text, item_id int, value text, "
                                      "receiver_id int, primary key(kind, item_id, receiver_id))"),
                       kFormat4OnceIndex,
                       QStringLiteral("insert into NoticeMessage(message_type, message_id, activity_id, "
                                      "group_id, message_from, message_text, send_date, read, receiver_id) "
                                      "values (0, 41, 9001, 301, 3001, '四十一', '2024-01-01T08:00:00.000Z', "
                                      "1, 5), (0, -1294967296, 9001, 301, 3001, '三十亿', "
                                      "'2024-01-01T09:00:00.000Z', 0, 5)"),
                       QStringLiteral("PRAGMA user_version = 4")}
        << QVector<qint64>{41, Q_INT64_C(3000000000)};
    // A notice table lost from a file of this format is made again in its
    // shape.
    QTest::newRow("notice table made again")
        << true << QStringList{QStringLiteral("drop table NoticeMessage")} << QVector<qint64>{};
}

void StoreFileTest::CommentsSharingLowBitsAreTwoNotices()
{
    QFETCH(bool, on_current_file);
    QFETCH(QStringList, statements);
    QFETCH(QVector<qint64>, held);

    WaitForStore();
    if (!on_current_file)
        QVERIFY(QFile::remove(StoreFilePath()));
    if (!statements.isEmpty()) {
        SideConnection side;
        QVERIFY(side.Execute(statements));
    }
    QVERIFY(InitStore());
    const std::optional<int> unread_before = CountUnread(5);
    QVERIFY(unread_before);

    // Comments 5 and 2^32 + 5, both new; the record's field keeps 5 for both.
    const qint64 far_five = (Q_INT64_C(1) << 32) + 5;
    const auto answer = StoreNew(
        5, {CommentOn9001(5, QStringLiteral("五")), CommentOn9001(far_five, QStringLiteral("远五"))});
    QVERIFY(answer);
    QCOMPARE(answer->size(), 2);
    QVERIFY(answer->at(0).id > 0);
    QCOMPARE(answer->at(1).id, answer->at(0).id + 1);
    // The earlier rows are the comments they were.
    for (const qint64 comment_id : held) {
        const auto again = StoreNew(5, {CommentOn9001(comment_id, QStringLiteral("又一次"))});
        QVERIFY(again);
        QVERIFY2(again->isEmpty(), qPrintable(QString::number(comment_id)));
    }
    // Sent again, each is its own row.
    const auto resent = StoreNew(
        5, {CommentOn9001(far_five, QStringLiteral("远五")), CommentOn9001(5, QStringLiteral("五"))});
    QVERIFY(resent);
    QVERIFY(resent->isEmpty());

    const auto page = LoadPage(5, 0);
    QVERIFY(page);
    QCOMPARE(page->size(), held.size() + 2);
    QStringList rows;
    for (const VLNoticeMessage& notice : *page) {
        if (notice.id >= answer->at(0).id)
            rows << QStringLiteral("%1 m%2 w%3")
                        .arg(notice.message_text)
                        .arg(notice.message_id)
                        .arg(notice.whole_message_id);
    }
    QCOMPARE(rows, (QStringList{QStringLiteral("远五 m5 w4294967301"), QStringLiteral("五 m5 w5")}));
    QCOMPARE(CountUnread(5), std::optional<int>(*unread_before + 2));

    SideConnection current;
    QCOMPARE(current.Column(QStringLiteral("PRAGMA user_version")),
             QVariantList{qlonglong(kCurrentStoreFormat)});
    QCOMPARE(current.Column(QStringLiteral("PRAGMA index_info(NoticeMessageOnce)"), 2),
             (QVariantList{QStringLiteral("receiver_id"), QStringLiteral("message_type"),
                           QStringLiteral("whole_message_id"), QStringLiteral("activity_id"),
                           QStringLiteral("message_from")}));
}

void StoreFileTest::UnreadableFileIsKeptAndTheRunInMemory_data()
{
    QTest::addColumn<DamagedFile>("damage");
    QTest::addColumn<QString>("logged");

    const QString not_a_database = QStringLiteral("file is encrypted or is not a database");
    QTest::newRow("garbage") << DamagedFile::Garbage << not_a_database;
    QTest::newRow("cut in half") << DamagedFile::CutInHalf << QStringLiteral("malformed");
    QTest::newRow("another program's database") << DamagedFile::OtherProgramsDatabase << not_a_database;
}

void StoreFileTest::UnreadableFileIsKeptAndTheRunInMemory()
{
    QFETCH(DamagedFile, damage);
    QFETCH(QString, logged);

    QVERIFY(PutDamagedFile(damage));
    const QByteArray before = FileBytes(StoreFilePath());
    QVERIFY(!before.isEmpty());
    QObject receiver;
    int told = 0;
    connect(DatabaseManager::instance(), &DatabaseManager::EarlierNoticesUnreadable, &receiver,
            [&told] { ++told; });

    vltest::LogCapture log;
    QVERIFY(InitStore());
    QVERIFY2(log.Contains(logged) && log.Contains(QStringLiteral("kept in memory only")),
             qPrintable(log.Lines().join(QLatin1Char('\n'))));

    // Every page is answered, from this run's notices, and says so.
    const auto empty = LoadPage(1, 0);
    QVERIFY(empty);
    QVERIFY(empty->isEmpty());
    QCOMPARE(told, 1);
    const auto answer = StoreNew(
        1, {MakeNotice(1, kSendDate, QStringLiteral("本次的评论")), MakeNotice(2, kSendDate.addSecs(1))});
    QVERIFY(answer);
    QCOMPARE(answer->size(), 2);
    QCOMPARE(StoreNew(1, {MakeNotice(1, kSendDate, QStringLiteral("本次的评论"))})->size(), 0);
    const auto page = LoadPage(1, 0);
    QVERIFY(page);
    QCOMPARE(page->size(), 2);
    QCOMPARE(page->last().message_text, QStringLiteral("本次的评论"));
    QCOMPARE(LoadPage(1, 1)->size(), 0);
    QCOMPARE(told, 2);
    QCOMPARE(CountUnread(1), std::optional<int>(2));
    QCOMPARE(ResultsOfEveryOperation(), kOperationsWithResults);

    // Nothing of it reaches the file, which stays for whoever recovers it.
    WaitForStore();
    QVERIFY(FileBytes(StoreFilePath()) == before);
    QVERIFY(!QFile::exists(StoreFilePath() + QStringLiteral("-journal")));
}
