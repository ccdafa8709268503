// Speed of the local message store, and what its encryption costs:
//   bench_store [stores] [page_runs]
// 1. The store's own statements on three files of the same schema, measured
//    in turns (each step goes round the three before the next step):
//    encrypted on our "SQLITECIPHER" driver (SQLCipher 3.4.1, SQLite
//    3.15.2), the same driver and engine without a key, and Qt's QSQLITE
//    driver (the system's SQLite). Storing notices one transaction each as
//    the store does (default 2000), opening the file once it holds 100 000
//    notices of the user (with the key derivation of the encrypted one,
//    median of 5), and loading a page of ten from them (the first page and
//    the last, medians of page_runs, default 20). Encrypted against the
//    same engine without a key is what encryption costs; against QSQLITE it
//    also holds the engines' and the drivers' differences.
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

// One file under measurement, with what was measured on it.
struct Subject {
    QString driver;
    QString file_name;
    QString password;  // none: no key, so no encryption
    QSqlDatabase database;
    double store_ms = 0;
    std::vector<double> open_ms, first_page_ms, last_page_ms;

    QString Connection() const { return QStringLiteral("bench-") + file_name; }
    double StoresPerSecond(int stores) const { return stores / (store_ms / 1000.0); }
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
        query.bindValue(9, NoticeItemId(notice));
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

bool Open(Subject& subject, const QString& folder)
{
    subject.database = QSqlDatabase::addDatabase(subject.driver, subject.Connection());
    subject.database.setDatabaseName(folder + QLatin1Char('/') + subject.file_name);
    subject.database.setPassword(subject.password);
    if (!subject.database.open())
        return Fail("open", subject.database.lastError());
    QSqlQuery schema(subject.database);
    if (!schema.exec(CreateNoticeTableStatement(kNoticeMessageTable)) ||
        !schema.exec(CreateGroupTableStatement(kGroupMessageTable)) ||
        !schema.exec(AddWholeMessageIdColumnStatement()) || !schema.exec(CreateNoticePageIndexStatement()) ||
        !schema.exec(CreateNoticeOnceIndexStatement()))
        return Fail("create", schema.lastError());
    return true;
}

// Opening the filled file as the client does at start-up, with the first
// read (the encrypted driver derives its key and checks it by reading the
// schema).
bool Reopen(Subject& subject)
{
    subject.database.close();
    bool opened = false;
    subject.open_ms.push_back(TimeMs([&] {
        opened = subject.database.open() &&
                 QSqlQuery(subject.database).exec(QStringLiteral("select count(*) from sqlite_master"));
    }));
    return opened || Fail("reopen", subject.database.lastError());
}

bool LoadPages(Subject& subject)
{
    const int last_page = kStoredNotices / kPageSize - 1;
    int count = 0;
    subject.first_page_ms.push_back(TimeMs([&] { count = LoadPage(subject.database, 0); }));
    if (count != kPageSize)
        return Fail("first page", subject.database.lastError());
    subject.last_page_ms.push_back(TimeMs([&] { count = LoadPage(subject.database, last_page); }));
    return count == kPageSize || Fail("last page", subject.database.lastError());
}

// Each step goes round every subject before the next, so a change of the
// machine's load or of the disk's cache falls on all of them alike.
bool MeasureInTurns(std::vector<Subject>& subjects, const QString& folder, int stores, int page_runs)
{
    for (Subject& subject : subjects) {
        if (!Open(subject, folder))
            return false;
    }
    for (int number = 0; number < stores; ++number) {
        const VLNoticeMessage notice = MakeNotice(number);
        for (size_t turn = 0; turn < subjects.size(); ++turn) {
            // Who goes first changes from notice to notice.
            Subject& subject = subjects[(turn + size_t(number)) % subjects.size()];
            bool stored = false;
            subject.store_ms += TimeMs([&] { stored = StoreOne(subject.database, notice); });
            if (!stored)
                return false;
        }
    }
    for (Subject& subject : subjects) {
        if (!Fill(subject.database, stores, kStoredNotices))
            return false;
    }
    for (int run = 0; run < 5; ++run) {
        for (Subject& subject : subjects) {
            if (!Reopen(subject))
                return false;
        }
    }
    for (Subject& subject : subjects)
        LoadPage(subject.database, 0);  // warm-up: the cache holds what a running client's would
    for (int run = 0; run < page_runs; ++run) {
        for (Subject& subject : subjects) {
            if (!LoadPages(subject))
                return false;
        }
    }
    for (Subject& subject : subjects) {
        subject.database.close();
        subject.database = QSqlDatabase();
        QSqlDatabase::removeDatabase(subject.Connection());
    }
    return true;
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

    std::vector<Subject> subjects(3);
    subjects[0].driver = SqlCipherDriverName();
    subjects[0].file_name = QStringLiteral("cipher.db");
    subjects[0].password = QStringLiteral("Bench-password-of-29-letters!");
    subjects[1].driver = SqlCipherDriverName();
    subjects[1].file_name = QStringLiteral("cipher-no-key.db");
    subjects[2].driver = QStringLiteral("QSQLITE");
    subjects[2].file_name = QStringLiteral("plain.db");
    if (!MeasureInTurns(subjects, sandbox.path(), stores, page_runs))
        return 1;
    const Subject& cipher = subjects[0];
    const Subject& no_key = subjects[1];
    const Subject& plain = subjects[2];

    std::printf(
        "%d notices stored one transaction each; pages of %d from %d notices of one user, median of %d;\n"
        "the three files measured in turns\n\n",
        stores, kPageSize, kStoredNotices, page_runs);
    std::printf("%-24s %13s %13s %13s %11s %11s\n", "", "SQLITECIPHER", "same, no key", "QSQLITE",
                "encryption", "vs QSQLITE");
    const auto row = [](const char* name, const char* unit, double encrypted, double unkeyed, double qsqlite,
                        bool per_second) {
        // Ratios of times: encrypted over the other.
        const double to_unkeyed = per_second ? unkeyed / encrypted : encrypted / unkeyed;
        const double to_qsqlite = per_second ? qsqlite / encrypted : encrypted / qsqlite;
        const int decimals = per_second ? 0 : 2;
        std::printf("%-24s %10.*f %-2s %10.*f %-2s %10.*f %-2s %11.2f %11.2f\n", name, decimals, encrypted,
                    unit, decimals, unkeyed, unit, decimals, qsqlite, unit, to_unkeyed, to_qsqlite);
    };
    row("open the filled file", "ms", Median(cipher.open_ms), Median(no_key.open_ms), Median(plain.open_ms),
        false);
    row("notices stored", "/s", cipher.StoresPerSecond(stores), no_key.StoresPerSecond(stores),
        plain.StoresPerSecond(stores), true);
    row("first page (newest)", "ms", Median(cipher.first_page_ms), Median(no_key.first_page_ms),
        Median(plain.first_page_ms), false);
    row("last page (oldest)", "ms", Median(cipher.last_page_ms), Median(no_key.last_page_ms),
        Median(plain.last_page_ms), false);
    std::printf(
        "(ratios of the time a statement takes, encrypted over unencrypted; for stores, of the time per "
        "notice)\n\n");

    ManagerFigures manager;
    if (!MeasureManager(stores, page_runs, &manager))
        return 1;
    std::printf("%-28s %14s\n", "through DatabaseManager", "SQLITECIPHER");
    std::printf("%-28s %12.0f /s\n", "notices stored", manager.stores_per_second);
    std::printf("%-28s %11.2f ms\n", "first page, signal to result", manager.first_page_ms);
    return 0;
}
