// Speed of the local message store, and what its encryption costs:
//   bench_store [stores] [page_runs]
// 1. The store's own statements, side by side in this run on the encrypted
//    "SQLITECIPHER" driver and on Qt's plain QSQLITE driver, each on a file of
//    its own with the same schema: storing notices one transaction each as
//    the store does (default 2000), opening the file once it holds 100 000
//    notices of the user (with the key derivation of the encrypted one,
//    median of 5), and loading a page of ten from them (the first page and
//    the last, medians of page_runs, default 20).
// The files go to a folder under the working directory, so run it on disk.
// 2. The same store and first page through DatabaseManager itself (encrypted,
//    its own thread, queued signals), as the client uses it.

#include "SqlCipherRegistration.h"
#include "common/MetaTypes.h"
#include "common/constants/AppConstants.h"
#include "common/constants/AppSettings.h"
#include "model/VLNoticeMessage.h"
#include "realtime/store/DatabaseManager.h"
#include "realtime/store/NoticeStatements.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kUserId = 7;
constexpr int kStoredNotices = 100000;
constexpr int kPageSize = 10;

const QDateTime kFirstDate(QDate(2023, 1, 1), QTime(8, 0), Qt::UTC);

VLNoticeMessage MakeNotice(int number)
{
    VLNoticeMessage notice;
    notice.message_type = number % 3;
    notice.message_id = 500000 + number;
    notice.activity_id = 9000 + number % 400;
    notice.group_id = 300 + number % 12;
    notice.message_from = 1000 + number % 50;
    if (notice.message_type == VLNoticeMessage::kComment)
        notice.message_text = QString::fromUtf8("第 %1 条评论：写得很好，期待下一次活动").arg(number);
    // A notice a minute, inserted out of order as pushes and history mix.
    notice.send_date = kFirstDate.addSecs(60 * qint64((number * 7919) % kStoredNotices));
    return notice;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double TimeMs(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

bool Fail(const char* what, const QSqlError& error)
{
    std::fprintf(stderr, "%s: %s\n", what, qUtf8Printable(error.text()));
    return false;
}

struct DriverFigures {
    double open_ms = 0;
    double stores_per_second = 0;
    double first_page_ms = 0;
    double last_page_ms = 0;
};

// One notice in its own transaction, looked up first (a notice is stored
// once per user), then bound as single-element lists and run as a batch, as
// DatabaseManager::StoreNoticeMessage does.
bool StoreOne(QSqlDatabase& database, const VLNoticeMessage& notice)
{
    if (!database.transaction())
        return Fail("begin", database.lastError());
    QSqlQuery find(database);
    if (!find.prepare(FindNoticeStatement()))
        return Fail("prepare the look-up", find.lastError());
    BindNoticeKey(find, notice, kUserId);
    if (!find.exec())
        return Fail("look up", find.lastError());
    if (find.next())
        return Fail("look up", QSqlError(QStringLiteral("the notice is stored already")));
    find.finish();
    QSqlQuery query(database);
    if (!query.prepare(InsertNoticeStatement()))
        return Fail("prepare", query.lastError());
    BindNoticeBatch(query, notice, kUserId);
    if (!query.execBatch())
        return Fail("insert", query.lastError());
    if (query.lastInsertId().toInt() <= 0)
        return Fail("last insert id", query.lastError());
    query.finish();
    return database.commit() || Fail("commit", database.lastError());
}

// The rest of the 100 000 notices in one transaction: set-up, not measured.
bool Fill(QSqlDatabase& database, int from, int to)
{
    if (!database.transaction())
        return Fail("begin", database.lastError());
    QSqlQuery query(database);
    if (!query.prepare(InsertNoticeStatement()))
        return Fail("prepare", query.lastError());
    for (int number = from; number < to; ++number) {
        const VLNoticeMessage notice = MakeNotice(number);
        query.bindValue(0, notice.message_type);
        query.bindValue(1, notice.message_id);
        query.bindValue(2, notice.activity_id);
        query.bindValue(3, notice.group_id);
        query.bindValue(4, notice.message_from);
        query.bindValue(5, notice.message_text);
        query.bindValue(6, notice.send_date);
        query.bindValue(7, notice.read);
        query.bindValue(8, kUserId);
        if (!query.exec())
            return Fail("fill", query.lastError());
    }
    query.finish();
    return database.commit() || Fail("commit", database.lastError());
}

// A page as DatabaseManager::LoadAllNoticeMessage reads it, in its own
// transaction; returns the number of notices.
int LoadPage(QSqlDatabase& database, int page_index)
{
    if (!database.transaction())
        return -1;
    QSqlQuery query(database);
    int count = 0;
    if (query.exec(NoticePageStatement(kUserId, page_index, kPageSize))) {
        while (query.next()) {
            if (ReadNoticeRow(query).send_date.isValid())
                ++count;
        }
    }
    query.finish();
    database.commit();
    return count;
}

bool MeasureDriver(const QString& driver, const QString& path, const QString& password, int stores,
                   int page_runs, DriverFigures* figures)
{
    const QString name = QStringLiteral("bench-") + driver;
    bool measured = false;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(driver, name);
        database.setDatabaseName(path);
        database.setPassword(password);
        if (!database.open())
            return Fail("open", database.lastError());
        QSqlQuery schema(database);
        if (!schema.exec(CreateNoticeTableStatement(kNoticeMessageTable)) ||
            !schema.exec(CreateGroupTableStatement(kGroupMessageTable)) ||
            !schema.exec(CreateNoticePageIndexStatement()) || !schema.exec(CreateNoticeOnceIndexStatement()))
            return Fail("create", schema.lastError());

        bool stored = true;
        const double store_ms = TimeMs([&] {
            for (int number = 0; number < stores && stored; ++number)
                stored = StoreOne(database, MakeNotice(number));
        });
        if (!stored || !Fill(database, stores, kStoredNotices))
            return false;
        figures->stores_per_second = stores / (store_ms / 1000.0);

        // Opening the filled file as the client does at start-up, with the
        // first read (the encrypted driver derives its key and checks it by
        // reading the schema).
        std::vector<double> opens;
        for (int run = 0; run < 5; ++run) {
            database.close();
            bool opened = false;
            opens.push_back(TimeMs([&] {
                opened = database.open() &&
                         QSqlQuery(database).exec(QStringLiteral("select count(*) from sqlite_master"));
            }));
            if (!opened)
                return Fail("reopen", database.lastError());
        }
        figures->open_ms = Median(opens);

        const int last_page = kStoredNotices / kPageSize - 1;
        std::vector<double> first, last;
        LoadPage(database, 0);  // warm-up: the cache holds what a running client's would
        for (int run = 0; run < page_runs; ++run) {
            int count = 0;
            first.push_back(TimeMs([&] { count = LoadPage(database, 0); }));
            if (count != kPageSize)
                return Fail("first page", database.lastError());
            last.push_back(TimeMs([&] { count = LoadPage(database, last_page); }));
            if (count != kPageSize)
                return Fail("last page", database.lastError());
        }
        figures->first_page_ms = Median(first);
        figures->last_page_ms = Median(last);
        database.close();
        measured = true;
    }
    QSqlDatabase::removeDatabase(name);
    return measured;
}

// Runs the event loop until `done` holds.
void WaitUntil(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

struct ManagerFigures {
    double stores_per_second = 0;
    double first_page_ms = 0;
};

bool MeasureManager(int stores, int page_runs, ManagerFigures* figures)
{
    DatabaseManager* manager = DatabaseManager::instance();
    int stored = 0;
    int failed = 0;
    int pages = 0;
    int page_size = 0;
    QObject receiver;
    QObject::connect(manager, &DatabaseManager::StoreNoticeMessageSucceedSignal, &receiver,
                     [&](const VLNoticeMessage& notice) { ++(notice.id > 0 ? stored : failed); });
    QObject::connect(manager, &DatabaseManager::LoadAllNoticeMessageSucceedSignal, &receiver,
                     [&](const QVector<VLNoticeMessage>& page) {
                         ++pages;
                         page_size = page.size();
                     });
    emit manager->InitDatabaseSignal();

    // Stores one after another, each emitted when the last one is reported.
    const double store_ms = TimeMs([&] {
        for (int number = 0; number < stores; ++number) {
            emit manager->StoreNoticeMessageSignal(kUserId, MakeNotice(number));
            WaitUntil([&] { return stored + failed == number + 1; });
        }
    });
    if (failed > 0) {
        std::fprintf(stderr, "the manager failed %d stores\n", failed);
        return false;
    }
    figures->stores_per_second = stores / (store_ms / 1000.0);

    // The rest of the notices through a connection of the bench's own.
    {
        QSqlDatabase side = QSqlDatabase::addDatabase(SqlCipherDriverName(), QStringLiteral("bench-side"));
        side.setDatabaseName(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                             QLatin1Char('/') + kDatabaseFileName);
        side.setPassword(DatabasePassword());
        if (!side.open())
            return Fail("side open", side.lastError());
        if (!Fill(side, stores, kStoredNotices))
            return false;
        side.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-side"));

    std::vector<double> first;
    for (int run = 0; run <= page_runs; ++run) {
        const double ms = TimeMs([&] {
            emit manager->LoadAllNoticeMessageSignal(kUserId, 0);
            WaitUntil([&] { return pages == run + 1; });
        });
        if (page_size != kPageSize)
            return Fail("manager page", QSqlError());
        if (run > 0)  // the first run warms the cache
            first.push_back(ms);
    }
    figures->first_page_ms = Median(first);
    manager->StopThread();
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    // The manager's file and the password setting go to a folder of the bench.
    QTemporaryDir sandbox(QDir::currentPath() + QStringLiteral("/bench-store-XXXXXX"));
    if (!sandbox.isValid())
        return 1;
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, QFile::encodeName(sandbox.filePath(QString::fromLatin1(variable))));
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");

    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(kOrganizationName);
    QCoreApplication::setApplicationName(kApplicationName);
    RegisterMetaTypes();
    RegisterSqlCipherDriver();
    const int stores = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 2000;
    const int page_runs = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 20;
    QLoggingCategory::setFilterRules(QStringLiteral("vl.store.debug=false"));

    const QString password = QStringLiteral("Bench-password-of-29-letters!");
    DriverFigures cipher, plain;
    if (!MeasureDriver(SqlCipherDriverName(), sandbox.filePath(QStringLiteral("cipher.db")), password, stores,
                       page_runs, &cipher) ||
        !MeasureDriver(QStringLiteral("QSQLITE"), sandbox.filePath(QStringLiteral("plain.db")), QString(),
                       stores, page_runs, &plain))
        return 1;

    std::printf(
        "%d notices stored one transaction each; pages of %d from %d notices of one user, median of %d\n\n",
        stores, kPageSize, kStoredNotices, page_runs);
    std::printf("%-28s %14s %14s %18s\n", "statements of the store", "SQLITECIPHER", "QSQLITE",
                "ratio cipher/plain");
    std::printf("%-28s %11.1f ms %11.1f ms %18.2f\n", "open the filled file", cipher.open_ms, plain.open_ms,
                cipher.open_ms / plain.open_ms);
    std::printf("%-28s %12.0f /s %12.0f /s %18.2f\n", "notices stored", cipher.stores_per_second,
                plain.stores_per_second, plain.stores_per_second / cipher.stores_per_second);
    std::printf("%-28s %11.2f ms %11.2f ms %18.2f\n", "first page (newest)", cipher.first_page_ms,
                plain.first_page_ms, cipher.first_page_ms / plain.first_page_ms);
    std::printf("%-28s %11.2f ms %11.2f ms %18.2f\n", "last page (oldest)", cipher.last_page_ms,
                plain.last_page_ms, cipher.last_page_ms / plain.last_page_ms);
    std::printf("(the ratio of stores is the time per notice, encrypted over plain)\n\n");

    ManagerFigures manager;
    if (!MeasureManager(stores, page_runs, &manager))
        return 1;
    std::printf("%-28s %14s\n", "through DatabaseManager", "SQLITECIPHER");
    std::printf("%-28s %12.0f /s\n", "notices stored", manager.stores_per_second);
    std::printf("%-28s %11.2f ms\n", "first page, signal to result", manager.first_page_ms);
    return 0;
}
