/*
 * Drives the store from a test's thread and turns its signals into plain return values. An
 * operation is emitted, WaitForStore lets the database thread run it and delivers the answers
 * here, and the helper templates return a value only when exactly one arrived. StartStore has to
 * come before the other store calls, which block on the manager's thread. SideConnection goes
 * round the manager and reads or changes the file through a connection of its own.
 */
#include "StoreTestSupport.h"

#include "SqlCipherRegistration.h"
#include "common/MetaTypes.h"
#include "common/SignalForwarder.h"
#include "common/constants/AppConstants.h"
#include "common/constants/AppSettings.h"
#include "realtime/store/DatabaseManager.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

namespace storetest {

void UseClientIdentity()
{
    QCoreApplication::setOrganizationName(kOrganizationName);
    QCoreApplication::setApplicationName(kApplicationName);
}

void StartStore()
{
    // The names come first because the store's folder and settings are derived from them. The meta
    // types must be known before signals carry them between threads.
    UseClientIdentity();
    RegisterMetaTypes();
    SignalForwarder::instance();
    // Does not report whether the store opened; InitStore gives that result.
    emit DatabaseManager::instance()->InitDatabaseSignal();
}

void WaitForStore()
{
    // The empty call queues behind the operations already emitted from this thread, so they have
    // run when it returns. Calling this on the database thread itself would deadlock.
    QMetaObject::invokeMethod(
        DatabaseManager::instance(), [] {}, Qt::BlockingQueuedConnection);
    // Answers are posted to this thread, which was blocked and ran no event loop; this hands them
    // to their receivers now.
    QCoreApplication::sendPostedEvents();
}

bool InitStore()
{
    bool initialised = false;
    DatabaseManager* manager = DatabaseManager::instance();
    // Capturing by reference is sound because this thread waits until the call has finished.
    QMetaObject::invokeMethod(
        manager, [&] { initialised = manager->InitDatabase(); }, Qt::BlockingQueuedConnection);
    return initialised;
}

QString StoreFilePath()
{
    // Depends on the application names, so UseClientIdentity must have run.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/') +
           kDatabaseFileName;
}

bool ResetStore()
{
    // Operations still queued finish on the old file before it goes.
    WaitForStore();
    QFile::remove(StoreFilePath());
    // SQLite could roll a leftover journal back into the new file of the same name.
    QFile::remove(StoreFilePath() + QStringLiteral("-journal"));
    return InitStore();
}

void SetPasswordSetting(const std::optional<QString>& password)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName, kApplicationName);
    if (password)
        settings.setValue(QStringLiteral("database/password"), *password);
    else
        settings.remove(QStringLiteral("database/password"));
    settings.sync();
}

// An unreadable file and an empty one both give an empty array.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool PutDamagedFile(DamagedFile kind)
{
    WaitForStore();
    const QString path = StoreFilePath();
    QByteArray bytes;
    if (kind == DamagedFile::CutInHalf) {
        // Enough notices that their rows fill many pages past the first.
        if (!ResetStore())
            return false;
        QVector<VLNoticeMessage> notices;
        // Ids 1 to 400 and send times one second apart keep the notices distinct, so StoreNew
        // should report all 400 as new; a smaller answer fails the setup.
        for (int n = 1; n <= 400; ++n)
            notices.append(MakeNotice(n, QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC).addSecs(n),
                                      QStringLiteral("第%1条评论，写得很好").arg(n)));
        const auto stored = StoreNew(1, notices);
        if (!stored || stored->size() != notices.size())
            return false;
        bytes = FileBytes(path);
        // The front half stays as the store wrote it; only the later pages are missing.
        bytes.truncate(bytes.size() / 2);
    } else if (kind == DamagedFile::Garbage) {
        // The fixed seed gives the same bytes on each run.
        QRandomGenerator random(20240501);
        bytes.resize(64 * 1024);
        // 65536 bytes are filled as 16384 words of four bytes.
        random.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / int(sizeof(quint32)));
    } else {
        QFile::remove(path);
        {
            // The inner block ends the handle and the query before removeDatabase, which needs the
            // connection to be out of use.
            QSqlDatabase other =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            other.setDatabaseName(path);
            QSqlQuery query(other);
            const bool made =
                other.open() &&
                query.exec(QStringLiteral("create table bookmarks(id integer primary key, title text)")) &&
                query.exec(QStringLiteral("insert into bookmarks(title) values ('收藏'), ('second')"));
            query.finish();
            other.close();
            if (!made)
                return false;
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        return QFile::exists(path);
    }
    // A journal of the former file must not be applied to the bytes written below.
    QFile::remove(path + QStringLiteral("-journal"));
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Ids are offset per field, so a mixed-up column shows: message 7 gets activity 1007, group 2007
// and sender 3007. Empty text makes a like, other text a comment.
VLNoticeMessage MakeNotice(int message_id, const QDateTime& send_date, const QString& text)
{
    VLNoticeMessage notice;
    notice.message_type = text.isEmpty() ? VLNoticeMessage::kLike : VLNoticeMessage::kComment;
    notice.message_id = message_id;
    notice.activity_id = 1000 + message_id;
    notice.group_id = 2000 + message_id;
    notice.message_from = 3000 + message_id;
    notice.message_text = text;
    notice.send_date = send_date;
    return notice;
}

namespace {

// Takes the one result that an operation's signal delivers to this thread.
template <typename Value, typename Sender, typename Signal, typename Emit>
std::optional<Value> TakeResult(Sender* sender, Signal signal, Emit emit_operation)
{
    // Lives on this thread, so the lambda runs here, inside WaitForStore. Its end on return also
    // ends the connection, and no later answer can reach the local vector.
    QObject receiver;
    QVector<Value> results;
    QObject::connect(sender, signal, &receiver, [&results](const Value& value) { results.append(value); });
    emit_operation();
    WaitForStore();
    // A repeated answer counts as a failure just as a missing one does.
    if (results.size() != 1)
        return std::nullopt;
    return results.first();
}

}  // namespace

std::optional<QVector<VLNoticeMessage>> LoadPage(int user_id, int page_index, int entry_count)
{
    DatabaseManager* manager = DatabaseManager::instance();
    return TakeResult<QVector<VLNoticeMessage>>(
        manager, &DatabaseManager::LoadAllNoticeMessageSucceedSignal, [&] {
            // A negative count leaves the argument out, so the signal's own default applies.
            if (entry_count < 0)
                emit manager->LoadAllNoticeMessageSignal(user_id, page_index);
            else
                emit manager->LoadAllNoticeMessageSignal(user_id, page_index, entry_count);
        });
}

std::optional<int> CountUnread(int user_id)
{
    DatabaseManager* manager = DatabaseManager::instance();
    return TakeResult<int>(manager, &DatabaseManager::CountUnreadNoticeMessageSucceedSignal,
                           [&] { emit manager->CountUnreadNoticeMessageSignal(user_id); });
}

std::optional<VLNoticeMessage> Store(int user_id, const VLNoticeMessage& notice)
{
    DatabaseManager* manager = DatabaseManager::instance();
    return TakeResult<VLNoticeMessage>(manager, &DatabaseManager::StoreNoticeMessageSucceedSignal,
                                       [&] { emit manager->StoreNoticeMessageSignal(user_id, notice); });
}

std::optional<QVector<VLGroupMessagePair>> LoadCircleCounts(int user_id)
{
    // The answer arrives from the signal hub, not from the manager that takes the request.
    return TakeResult<QVector<VLGroupMessagePair>>(
        SignalForwarder::instance(), &SignalForwarder::ReceiveGroupMessages,
        [&] { emit DatabaseManager::instance()->LoadAllGroupMessageSignal(user_id); });
}

namespace {

// The one result of a user's operation whose signal names the user first.
template <typename Value, typename Signal, typename Emit>
std::optional<Value> TakeUserResult(int user_id, Signal signal, Emit emit_operation)
{
    QObject receiver;
    QVector<Value> results;
    QObject::connect(DatabaseManager::instance(), signal, &receiver,
                     [&results, user_id](int user, const Value& value) {
                         // Answers for other users are dropped and do not count towards the one
                         // expected.
                         if (user == user_id)
                             results.append(value);
                     });
    emit_operation();
    WaitForStore();
    if (results.size() != 1)
        return std::nullopt;
    return results.first();
}

}  // namespace

std::optional<QVector<VLNoticeMessage>> StoreNew(int user_id, const QVector<VLNoticeMessage>& notices)
{
    return TakeUserResult<QVector<VLNoticeMessage>>(
        user_id, &DatabaseManager::StoreNewNoticeMessagesSucceedSignal,
        [&] { emit DatabaseManager::instance()->StoreNewNoticeMessagesSignal(user_id, notices); });
}

std::optional<QVector<VLNoticeDisplayEntry>> LoadDisplayCache(int user_id)
{
    return TakeUserResult<QVector<VLNoticeDisplayEntry>>(
        user_id, &DatabaseManager::LoadNoticeDisplayCacheSucceedSignal,
        [&] { emit DatabaseManager::instance()->LoadNoticeDisplayCacheSignal(user_id); });
}

namespace {
// Numbers the connections side-0, side-1 and so on. Qt replaces a connection whose name is added
// again, so each needs its own.
QAtomicInt next_side_connection;
}

SideConnection::SideConnection(const QString& password)
    : name_(QStringLiteral("side-%1").arg(next_side_connection.fetchAndAddRelaxed(1)))
{
    RegisterSqlCipherDriver();
    QSqlDatabase database = QSqlDatabase::addDatabase(SqlCipherDriverName(), name_);
    database.setDatabaseName(StoreFilePath());
    // An empty password stands for the setting, so an empty key cannot be tried through this
    // class.
    database.setPassword(password.isEmpty() ? DatabasePassword() : password);
    // A failure is not reported here; callers ask IsOpen.
    database.open();
}

SideConnection::~SideConnection()
{
    // Passing false keeps Qt from reopening the connection just to close it. The temporary handle
    // is gone before removeDatabase runs.
    QSqlDatabase::database(name_, false).close();
    QSqlDatabase::removeDatabase(name_);
}

bool SideConnection::IsOpen() const
{
    return QSqlDatabase::database(name_, false).isOpen();
}

// Stops at the first failing statement; those before it stay in effect, since no transaction is
// started here.
bool SideConnection::Execute(const QStringList& statements)
{
    QSqlQuery query(QSqlDatabase::database(name_, false));
    for (const QString& statement : statements) {
        if (!query.exec(statement)) {
            qWarning("%s: %s", qUtf8Printable(statement), qUtf8Printable(query.lastError().text()));
            return false;
        }
    }
    return true;
}

QVariantList SideConnection::Column(const QString& statement, int column)
{
    QSqlQuery query(QSqlDatabase::database(name_, false));
    // The error text takes the place of the rows, so a comparison with expected values fails and
    // shows the reason. An empty list means the query matched nothing.
    if (!query.exec(statement))
        return {QString(QStringLiteral("failed: ") + query.lastError().text())};
    QVariantList values;
    while (query.next())
        values.append(query.value(column));
    return values;
}

}  // namespace storetest
