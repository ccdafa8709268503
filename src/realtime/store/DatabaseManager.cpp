/*
 * Keeps a user's notices, group message counts and notice display values in an encrypted SQLite
 * file, with all work meant to run on one thread of its own. A request arrives as a signal the
 * object emits to itself, which Qt queues to that thread, and a loaded or stored result goes back
 * as another signal. InitDatabase must run first: until OpenFile clears unusable_reason_,
 * OpenConnection refuses every statement. When the file cannot be read or its password cannot be
 * had, memory_ is set and the slots work on it instead. Single statements go through RunStatement
 * and batches of notices through WriteNotices, each in a transaction.
 */
#include "DatabaseManager.h"

#include "MemoryNoticeStore.h"
#include "NoticeStatements.h"
#include "StoreFormat.h"
#include "StoreTransaction.h"
#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "common/WorkerThread.h"
#include "common/constants/AppConstants.h"
#include "common/constants/AppSettings.h"

#include "SqlCipherRegistration.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <QVariant>

namespace {

// The driver's text alone when the database gave none, which avoids a dangling ": " at the end;
// otherwise both, as in "driver text: database text".
QString ErrorText(const QSqlError& error)
{
    if (error.databaseText().isEmpty())
        return error.driverText();
    return error.driverText() + QStringLiteral(": ") + error.databaseText();
}

// Table names go into statement text, where they cannot be bound.
bool IsPlainName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

// Takes an integer and gives plain digits, with a minus sign at most and no locale's separators,
// so the result can be spliced into statement text without binding.
QString Number(qint64 number)
{
    return QString::number(number);
}

}  // namespace

// Built on the first call, in the thread that makes it. The language lets only one thread run the
// construction of a function's static.
DatabaseManager* DatabaseManager::instance()
{
    static DatabaseManager manager;
    return &manager;
}

// unusable_reason_ starts filled, so a statement that runs before InitDatabase is refused with a
// log line instead of touching a connection that does not exist yet.
DatabaseManager::DatabaseManager()
    : unusable_reason_(QStringLiteral("the database is not initialised")),
      thread_(std::make_unique<QThread>())
{
    // Registered before the thread starts, because OpenFile asks for this driver by name when it
    // adds the connection.
    RegisterSqlCipherDriver();
    // The secret store that may keep the password answers only on the GUI
    // thread, which creates the manager: resolved here, the database thread
    // finds it ready.
    DatabasePassword();
    // Qt's list of connections is a global of its own, made on first use:
    // made now, before this singleton is complete, it outlives the
    // singleton's destructor, which may still remove the connection.
    QSqlDatabase::connectionNames();
    thread_->setObjectName(QStringLiteral("DatabaseManager"));
    // From here on the object belongs to the new thread. The QThread object itself stays with the
    // creating thread, which is the one that starts and stops it.
    moveToThread(thread_.get());
    // finished is emitted on the database thread itself, after its last slot:
    // the connection is closed on the thread that made it.
    connect(thread_.get(), &QThread::finished, this, &DatabaseManager::CloseDatabase, Qt::DirectConnection);
    thread_->start();

    // Sender and receiver are the same object, but Qt compares the emitting thread with the
    // receiver's: a signal emitted on another thread is queued and its slot runs on the database
    // thread. Requests emitted from one thread therefore run one at a time, in the order they were
    // emitted. The slots' return values are dropped on this path.
    connect(this, &DatabaseManager::InitDatabaseSignal, this, &DatabaseManager::InitDatabase);
    connect(this, &DatabaseManager::CountUnreadNoticeMessageSignal, this,
            &DatabaseManager::CountUnreadNoticeMessage);
    connect(this, &DatabaseManager::LoadAllNoticeMessageSignal, this, &DatabaseManager::LoadAllNoticeMessage);
    connect(this, &DatabaseManager::StoreNoticeMessageSignal, this, &DatabaseManager::StoreNoticeMessage);
    connect(this, &DatabaseManager::StoreNewNoticeMessagesSignal, this,
            &DatabaseManager::StoreNewNoticeMessages);
    connect(this, &DatabaseManager::SetNoticeMessageReadSignal, this, &DatabaseManager::SetNoticeMessageRead);
    connect(this, &DatabaseManager::SetAllNoticeMessageReadSignal, this,
            &DatabaseManager::SetAllNoticeMessageRead);
    connect(this, &DatabaseManager::LoadAllGroupMessageSignal, this, &DatabaseManager::LoadAllGroupMessage);
    connect(this, &DatabaseManager::InsertGroupMessageSignal, this, &DatabaseManager::InsertGroupMessage);
    connect(this, &DatabaseManager::UpdateGroupMessageSignal, this, &DatabaseManager::UpdateGroupMessage);
    connect(this, &DatabaseManager::DeleteGroupMessageSignal, this, &DatabaseManager::DeleteGroupMessage);
    connect(this, &DatabaseManager::LoadNoticeDisplayCacheSignal, this,
            &DatabaseManager::LoadNoticeDisplayCache);
    connect(this, &DatabaseManager::StoreNoticeDisplayEntrySignal, this,
            &DatabaseManager::StoreNoticeDisplayEntry);
    connect(this, &DatabaseManager::ClearNoticeDisplayCacheSignal, this,
            &DatabaseManager::ClearNoticeDisplayCache);
}

// The thread has to end before the members are destroyed, since slots still queued and
// CloseDatabase use database_ and memory_.
DatabaseManager::~DatabaseManager()
{
    StopThread();
}

void DatabaseManager::StopThread()
{
    // The operations already emitted still run.
    StopWorkerThread(this, thread_.get());
}

// The order matters: Qt warns that a connection is still in use if it is removed while a
// QSqlDatabase handle refers to it. So the name is copied first, the member is replaced by an
// empty handle, and only then is the connection removed. When OpenFile was never called the name
// is empty and there is nothing to remove.
void DatabaseManager::CloseDatabase()
{
    const QString connection_name = database_.connectionName();
    database_.close();
    database_ = QSqlDatabase();
    if (!connection_name.isEmpty())
        QSqlDatabase::removeDatabase(connection_name);
    // A statement that still arrives later is refused by OpenConnection with this reason, and does
    // not try to open the empty handle.
    unusable_reason_ = QStringLiteral("the database thread has stopped");
}

// True only with the file open and its format readable and not newer than this program's. On
// failure the reason is kept in unusable_reason_, and memory_ is made in two cases: the password
// is unavailable, or the file cannot be opened or read. A missing folder, an empty password
// setting or a newer format leaves no memory store, so later operations find no connection. The
// state is reset first, so the method can be called again.
bool DatabaseManager::OpenFile()
{
    unusable_reason_ = QStringLiteral("the database is not initialised");
    memory_.reset();
    file_unreadable_ = false;
    // A second call reuses the registered connection, as adding the same name again would replace
    // one that is in use. The false keeps database() from opening it before the file name and
    // password are set below.
    if (!QSqlDatabase::contains(kDatabaseConnectionName))
        database_ = QSqlDatabase::addDatabase(SqlCipherDriverName(), kDatabaseConnectionName);
    else
        database_ = QSqlDatabase::database(kDatabaseConnectionName, false);
    // The file name and password take effect only at the next open, so a connection left open by
    // an earlier call is closed first.
    database_.close();

    QString reason;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    bool password_unavailable = false;
    const QString password = DatabasePassword(&password_unavailable);
    int format = -1;
    // mkpath also succeeds when the folder is there already, so this fails only if there is no
    // location or the folder cannot be made.
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        reason = QStringLiteral("cannot create the data folder ") + folder;
    } else if (password.isEmpty() && password_unavailable) {
        // Neither lost nor stored: the list still shows what this run receives.
        memory_ = std::make_unique<MemoryNoticeStore>();
        reason = QStringLiteral(
            "the database password is in the secret store, which does not answer; the notices of this run "
            "are "
            "kept in memory only and not stored");
    } else if (password.isEmpty()) {
        // An empty password would leave the notices unencrypted.
        reason = QStringLiteral("the database password setting is empty");
    } else {
        database_.setDatabaseName(folder + QLatin1Char('/') + kDatabaseFileName);
        database_.setPassword(password);
        if (!database_.open()) {
            reason = ErrorText(database_.lastError());
            file_unreadable_ = true;
        } else if ((format = ReadStoreFormat(database_)) < 0) {
            // SQLCipher does not check the key until a page is read, so a wrong password can pass
            // open() and show up only here. That is why this case counts as an unreadable file
            // too.
            reason = QStringLiteral("cannot read the database format");
            file_unreadable_ = true;
        } else if (format > kCurrentStoreFormat) {
            // file_unreadable_ stays false here: the file is sound, only too new, so no memory
            // store replaces it and InitDatabase returns false.
            reason =
                QStringLiteral("the file has format %1, newer than format %2 of this program; left untouched")
                    .arg(format)
                    .arg(kCurrentStoreFormat);
        }
    }
    // The one exit for the failures above. An empty reason means that each check passed, so every
    // new failure branch has to set one.
    if (!reason.isEmpty()) {
        database_.close();
        if (file_unreadable_) {
            // Damaged, another program's or keyed with another password: kept
            // as it is for whoever recovers it, and the list still shows what
            // this run receives.
            memory_ = std::make_unique<MemoryNoticeStore>();
            reason += QStringLiteral(
                "; the file is left as it is, and the notices of this run are kept in memory only");
        }
        unusable_reason_ = reason;
        qCWarning(lcStore).noquote() << QStringLiteral("Can not open connection: ") + reason;
        return false;
    }
    // Clearing the reason is what lets OpenConnection through, so it comes after all the checks.
    unusable_reason_.clear();
    return true;
}

// The gate before each use of the file. A lasting reason from OpenFile or CloseDatabase refuses at
// once, and is logged again for each operation. Otherwise a closed connection is opened again with
// the name and password it already has.
bool DatabaseManager::OpenConnection()
{
    if (!unusable_reason_.isEmpty()) {
        qCWarning(lcStore).noquote() << QStringLiteral("Can not open connection: ") + unusable_reason_;
        return false;
    }
    if (database_.isOpen() || database_.open())
        return true;
    qCWarning(lcStore).noquote() << QStringLiteral("Can not open connection: ") +
                                        ErrorText(database_.lastError());
    return false;
}

// For statements whose text is complete; the empty list makes the overload below execute it
// without preparing or binding.
template <typename ReadRows>
DatabaseManager::Outcome DatabaseManager::RunStatement(const QString& statement, ReadRows read_rows)
{
    return RunStatement(statement, QVariantList(), read_rows);
}

// Runs one statement in its own transaction. NoConnection means that nothing was started, Failed
// that a step from begin to commit went wrong, and Done that the commit succeeded. read_rows runs
// before the commit, so its target may be filled although the outcome is Failed; callers that
// collect rows clear them in that case.
template <typename ReadRows>
DatabaseManager::Outcome DatabaseManager::RunStatement(const QString& statement, const QVariantList& values,
                                                       ReadRows read_rows)
{
    if (!OpenConnection())
        return Outcome::NoConnection;
    qCDebug(lcStore).noquote() << statement;
    StoreTransaction transaction(database_);
    if (!transaction.IsActive()) {
        qCWarning(lcStore).noquote() << ErrorText(database_.lastError());
        return Outcome::Failed;
    }
    QSqlQuery query(database_);
    bool ran = false;
    // The number of values decides the path: a statement with placeholders must come with a
    // non-empty list. The values are bound by position, so their order has to be that of the
    // placeholders.
    if (values.isEmpty()) {
        ran = query.exec(statement);
    } else if (query.prepare(statement)) {
        for (const QVariant& value : values)
            query.addBindValue(value);
        ran = query.exec();
    }
    if (!ran) {
        qCWarning(lcStore).noquote() << ErrorText(query.lastError());
        return Outcome::Failed;
    }
    read_rows(query);
    // Resets the statement, so that no read is still in progress on the connection when the
    // transaction commits.
    query.finish();
    if (!transaction.Commit()) {
        qCWarning(lcStore).noquote() << ErrorText(database_.lastError());
        return Outcome::Failed;
    }
    return Outcome::Done;
}

DatabaseManager::Outcome DatabaseManager::RunStatement(const QString& statement)
{
    return RunStatement(statement, [](QSqlQuery&) {});
}

// Opens the file, makes missing tables, migrates and adds the page index, in that order, since the
// later steps need the tables. True means that notices can be kept, in the file or in memory.
bool DatabaseManager::InitDatabase()
{
    // A failed open still counts as success when OpenFile made the memory store, since the slots
    // then work without the file.
    if (!OpenFile())
        return memory_ != nullptr;
    const int format = ReadStoreFormat(database_);
    const auto creation_failed = [](const QString& table) {
        qCWarning(lcStore).noquote() << QStringLiteral("create ") + table +
                                            QStringLiteral(" table failed...");
        return false;
    };
    // Files of every format hold both tables; a missing one is made again.
    const bool notice_table_made = !IsTableExist(kNoticeMessageTable);
    // Failing here or in the steps below returns false but leaves unusable_reason_ empty, so later
    // statements still try the file.
    if (notice_table_made && !CreateNoticeMessageTable(kNoticeMessageTable))
        return creation_failed(kNoticeMessageTable);
    if (!IsTableExist(kGroupMessageTable) && !CreateGroupMessageTable(kGroupMessageTable))
        return creation_failed(kGroupMessageTable);
    // A notice table made anew has the first format's columns and indexes,
    // whatever the file says; the steps find none of its rows to change.
    const int migrate_from = notice_table_made ? 0 : format;
    // A file marked with the current format still comes through here if its notice table was just
    // made, because migrate_from is then 0 and not the file's own number.
    if (migrate_from < kCurrentStoreFormat && !MigrateStore(database_, migrate_from)) {
        qCWarning(lcStore).noquote() << QStringLiteral("cannot bring the database to its current format: ") +
                                            ErrorText(database_.lastError());
        return false;
    }
    // After the migration, which then rewrites no index entries. The pages
    // work without it, only slower, so a failure (logged) leaves the store
    // usable.
    RunStatement(CreateNoticePageIndexStatement());
    return true;
}

// Answers with the count from memory or from the file, and with 0 after a failed statement.
// Without a connection no signal is sent, so a receiver must not wait for one.
void DatabaseManager::CountUnreadNoticeMessage(int user_id)
{
    if (memory_) {
        emit CountUnreadNoticeMessageSucceedSignal(memory_->CountUnread(user_id));
        return;
    }
    int count = 0;
    const QString statement = QStringLiteral("select count() from ") + kNoticeMessageTable +
                              QStringLiteral(" where  receiver_id = ") + Number(user_id) +
                              QStringLiteral(" and read = 0");
    // Capturing count by reference is sound because RunStatement calls the reader before it
    // returns and does not keep it.
    const Outcome outcome = RunStatement(statement, [&count](QSqlQuery& query) {
        while (query.next())
            count = query.value(0).toInt();
    });
    if (outcome == Outcome::NoConnection)
        return;
    if (outcome == Outcome::Failed)
        count = 0;
    emit CountUnreadNoticeMessageSucceedSignal(count);
}

// False stands for a name that is not plain, no connection and a failed query as well as for a
// missing table. InitDatabase then tries to create the table, and that attempt reports the
// trouble. The name is spliced between quotes, which the check keeps it from closing.
bool DatabaseManager::IsTableExist(QString table_name)
{
    if (!IsPlainName(table_name) || !OpenConnection())
        return false;
    const QString statement = QStringLiteral("select * from sqlite_master where name='%1'").arg(table_name);
    qCDebug(lcStore).noquote() << statement;
    QSqlQuery query(database_);
    if (!query.exec(statement)) {
        qCWarning(lcStore).noquote() << ErrorText(query.lastError());
        return false;
    }
    return query.next();
}

// The name becomes part of the statement, so it is checked before the text is built; a refused
// name gives false without a log line.
bool DatabaseManager::CreateNoticeMessageTable(QString table_name)
{
    if (!IsPlainName(table_name))
        return false;
    return RunStatement(CreateNoticeTableStatement(table_name)) == Outcome::Done;
}

// Sends one page of the user's notices. A failed statement gives an empty page, while a missing
// connection gives no signal at all.
void DatabaseManager::LoadAllNoticeMessage(int user_id, int page_index, int entry_count)
{
    if (memory_) {
        emit LoadAllNoticeMessageSucceedSignal(memory_->Page(user_id, page_index, entry_count));
        // Sent after the first page only, so that loading pages 1, 2 and so on does not repeat it.
        // A password that was merely unavailable does not trigger it, as file_unreadable_ is then
        // false.
        if (file_unreadable_ && page_index == 0)
            emit EarlierNoticesUnreadable();
        return;
    }
    QVector<VLNoticeMessage> notices;
    const QString statement = NoticePageStatement(user_id, page_index, entry_count);
    const Outcome outcome = RunStatement(statement, [&notices](QSqlQuery& query) {
        while (query.next())
            notices.append(ReadNoticeRow(query));
    });
    if (outcome == Outcome::NoConnection)
        return;
    if (outcome == Outcome::Failed)
        notices.clear();
    emit LoadAllNoticeMessageSucceedSignal(notices);
}

// Stores the notices in one transaction, all or none, and returns one entry for each, in the same
// order. A notice already in the table keeps its row and is marked was_held; a new one gets the id
// of its insert. The caller must have passed OpenConnection first. Example: the first is held as
// row 7, the second is inserted as row 12 and the third fails; all three come back with id 0 and
// was_held false.
QVector<DatabaseManager::NoticeWrite> DatabaseManager::WriteNotices(int user_id,
                                                                    const QVector<VLNoticeMessage>& notices)
{
    QVector<NoticeWrite> writes;
    for (const VLNoticeMessage& notice : notices)
        writes.append({notice, false});
    StoreTransaction transaction(database_);
    bool written = transaction.IsActive();
    if (!written)
        qCWarning(lcStore).noquote() << ErrorText(database_.lastError());
    for (NoticeWrite& write : writes) {
        // Stops at once when the transaction did not begin or the insert of the previous turn
        // failed; both were logged where they happened.
        if (!written)
            break;
        // The lookup runs inside the transaction and so sees the rows inserted in earlier turns: a
        // notice listed twice in one batch is inserted once, and its second entry gets the same
        // id.
        QSqlQuery find(database_);
        written = find.prepare(FindNoticeStatement());
        if (written) {
            BindNoticeKey(find, write.notice, user_id);
            written = find.exec();
        }
        if (!written) {
            qCWarning(lcStore).noquote() << ErrorText(find.lastError());
            break;
        }
        if (find.next()) {
            // The server sent it again: the row it has stays the only one.
            write.notice.id = find.value(0).toInt();
            write.was_held = true;
            qCDebug(lcStore).noquote()
                << QStringLiteral("notice already stored as ") + Number(write.notice.id);
            continue;
        }
        // Ends the lookup before the insert writes to the database.
        find.finish();
        QSqlQuery insert(database_);
        written = insert.prepare(InsertNoticeStatement());
        if (written) {
            // execBatch expects a list of values for each placeholder, not single values, so
            // BindNoticeBatch and execBatch belong together and neither can be swapped for its
            // plain form alone.
            BindNoticeBatch(insert, write.notice, user_id);
            written = insert.execBatch();
        }
        if (!written)
            qCWarning(lcStore).noquote() << ErrorText(insert.lastError());
        qCDebug(lcStore).noquote() << insert.lastQuery();
        // Read right after the insert, because the connection remembers only the latest row id and
        // the next turn's insert would replace it.
        if (written)
            write.notice.id = insert.lastInsertId().toInt();
        qCDebug(lcStore).noquote() << QStringLiteral("sql_query.lastInsertId()   ") + Number(write.notice.id);
    }
    if (written && !transaction.Commit()) {
        qCWarning(lcStore).noquote() << ErrorText(database_.lastError());
        written = false;
    }
    // Ids and marks given out before the failure refer to rows that were not committed or to a
    // batch that did not complete, so every entry is set back to the same unstored state.
    if (!written) {
        for (NoticeWrite& write : writes) {
            write.notice.id = 0;
            write.was_held = false;
        }
    }
    return writes;
}

// Returns the notice to the receiver with the id of its row, or with id 0 when the write failed.
// Without a connection nothing is sent. Taking the first entry is sound because WriteNotices
// returns as many entries as it was given.
void DatabaseManager::StoreNoticeMessage(int user_id, VLNoticeMessage notice_message)
{
    if (memory_) {
        emit StoreNoticeMessageSucceedSignal(memory_->Store(user_id, notice_message));
        return;
    }
    if (!OpenConnection())
        return;
    // A notice the store holds already comes back with the id of its row.
    emit StoreNoticeMessageSucceedSignal(WriteNotices(user_id, {notice_message}).constFirst().notice);
}

// Stores a batch and reports only the notices that were not held before: of five with two already
// stored, three are sent on. Unlike StoreNoticeMessage it emits on every path, without a
// connection too, and the list may be empty.
void DatabaseManager::StoreNewNoticeMessages(int user_id, QVector<VLNoticeMessage> notices)
{
    QVector<VLNoticeMessage> new_notices;
    if (memory_) {
        for (const VLNoticeMessage& notice : qAsConst(notices)) {
            bool was_held = false;
            const VLNoticeMessage stored = memory_->Store(user_id, notice, &was_held);
            if (!was_held)
                new_notices.append(stored);
        }
    } else if (!OpenConnection()) {
        // Not stored, but still new to the user.
        new_notices = notices;
    } else {
        // After a failed write no entry is marked as held, so the whole batch is passed on with id
        // 0 and the user still sees it.
        const QVector<NoticeWrite> writes = WriteNotices(user_id, notices);
        for (const NoticeWrite& write : writes) {
            if (!write.was_held)
                new_notices.append(write.notice);
        }
    }
    emit StoreNewNoticeMessagesSucceedSignal(user_id, new_notices);
}

// True means that the statement ran, not that a row changed: an id that is not in the table
// updates nothing and still counts as done.
bool DatabaseManager::SetNoticeMessageRead(int notice_message_id)
{
    if (memory_) {
        memory_->SetRead(notice_message_id);
        return true;
    }
    return RunStatement(QStringLiteral("update ") + kNoticeMessageTable +
                        QStringLiteral(" set read=1 where id=") + Number(notice_message_id)) == Outcome::Done;
}

bool DatabaseManager::SetAllNoticeMessageRead(int user_id)
{
    if (memory_) {
        memory_->SetAllRead(user_id);
        return true;
    }
    // Each visit to the list ends here: rewriting the rows already read would
    // write every page of the user's notices each time.
    return RunStatement(QStringLiteral("update ") + kNoticeMessageTable +
                        QStringLiteral(" set read=1 where receiver_id=") + Number(user_id) +
                        QStringLiteral(" and read=0")) == Outcome::Done;
}

bool DatabaseManager::CreateGroupMessageTable(QString table_name)
{
    if (!IsPlainName(table_name))
        return false;
    return RunStatement(CreateGroupTableStatement(table_name)) == Outcome::Done;
}

// The counts go out through SignalForwarder, not through a signal of this class. A failed
// statement sends an empty list, a missing connection sends nothing.
void DatabaseManager::LoadAllGroupMessage(int user_id)
{
    if (memory_) {
        emit SignalForwarder::instance()->ReceiveGroupMessages(memory_->GroupCounts(user_id));
        return;
    }
    QVector<VLGroupMessagePair> pairs;
    const Outcome outcome =
        RunStatement(QStringLiteral("select * from ") + kGroupMessageTable +
                         QStringLiteral(" where receiver_id=") + Number(user_id),
                     [&pairs](QSqlQuery& query) {
                         // The columns of "select *" are read by position, so the table's first
                         // two columns must stay the two values of the pair, in this order.
                         while (query.next())
                             pairs.append(VLGroupMessagePair(query.value(0).toInt(), query.value(1).toInt()));
                     });
    if (outcome == Outcome::NoConnection)
        return;
    if (outcome == Outcome::Failed)
        pairs.clear();
    emit SignalForwarder::instance()->ReceiveGroupMessages(pairs);
}

// Sets the count and does not add to it. SQLite's REPLACE deletes a row that clashes on a unique
// key before it inserts, so which row is overwritten depends on the keys that
// CreateGroupTableStatement declares.
bool DatabaseManager::InsertGroupMessage(int user_id, int group_id, int message_count)
{
    if (memory_) {
        memory_->ReplaceGroupCount(user_id, group_id, message_count);
        return true;
    }
    return RunStatement(QStringLiteral("REPLACE INTO ") + kGroupMessageTable +
                        QStringLiteral(" (group_id ,message_count ,receiver_id) VALUES(") + Number(group_id) +
                        QLatin1Char(',') + Number(message_count) + QLatin1Char(',') + Number(user_id) +
                        QLatin1Char(')')) == Outcome::Done;
}

// Changes a row that is already there. For a user and group without one it makes none and still
// returns true; InsertGroupMessage is the way to add it.
bool DatabaseManager::UpdateGroupMessage(int user_id, int group_id, int message_count)
{
    if (memory_) {
        memory_->UpdateGroupCount(user_id, group_id, message_count);
        return true;
    }
    return RunStatement(QStringLiteral("UPDATE ") + kGroupMessageTable +
                        QStringLiteral(" set message_count = ") + Number(message_count) +
                        QStringLiteral(" where  group_id = ") + Number(group_id) +
                        QStringLiteral(" and  receiver_id = ") + Number(user_id)) == Outcome::Done;
}

// Both ids are in the condition, so other users' counts for the same group stay. Deleting a row
// that does not exist also returns true.
bool DatabaseManager::DeleteGroupMessage(int user_id, int group_id)
{
    if (memory_) {
        memory_->DeleteGroupCount(user_id, group_id);
        return true;
    }
    return RunStatement(QStringLiteral("DELETE from ") + kGroupMessageTable +
                        QStringLiteral(" where  group_id = ") + Number(group_id) +
                        QStringLiteral(" and  receiver_id = ") + Number(user_id)) == Outcome::Done;
}

// Sends the user's saved display values, with user_id repeated so that the receiver can tell whose
// they are. A failed statement gives an empty list, a missing connection no signal.
void DatabaseManager::LoadNoticeDisplayCache(int user_id)
{
    QVector<VLNoticeDisplayEntry> entries;
    if (memory_) {
        // The rows' values stay in the widgets' memory alone.
        emit LoadNoticeDisplayCacheSucceedSignal(user_id, entries);
        return;
    }
    const Outcome outcome =
        RunStatement(QStringLiteral("select kind, item_id, value from ") + kNoticeDisplayTable +
                         QStringLiteral(" where receiver_id=") + Number(user_id),
                     [&entries](QSqlQuery& query) {
                         // The positions follow the column list in the statement above, so the two
                         // have to be changed together.
                         while (query.next())
                             entries.append({query.value(0).toString(), query.value(1).toInt(),
                                             query.value(2).toString()});
                     });
    if (outcome == Outcome::NoConnection)
        return;
    if (outcome == Outcome::Failed)
        entries.clear();
    emit LoadNoticeDisplayCacheSucceedSignal(user_id, entries);
}

// The list must keep the order of the placeholders in ReplaceDisplayEntryStatement, with the user
// last. In memory mode nothing is saved and true is returned, which matches the empty list that
// LoadNoticeDisplayCache then sends.
bool DatabaseManager::StoreNoticeDisplayEntry(int user_id, VLNoticeDisplayEntry entry)
{
    if (memory_)
        return true;
    // The values come from the server and other users: bound, never spliced.
    return RunStatement(ReplaceDisplayEntryStatement(), {entry.kind, entry.item_id, entry.value, user_id},
                        [](QSqlQuery&) {}) == Outcome::Done;
}

// Removes the display values of this user only. With the memory store there are none to remove, so
// it succeeds at once.
bool DatabaseManager::ClearNoticeDisplayCache(int user_id)
{
    if (memory_)
        return true;
    return RunStatement(QStringLiteral("DELETE from ") + kNoticeDisplayTable +
                        QStringLiteral(" where receiver_id = ") + Number(user_id)) == Outcome::Done;
}
