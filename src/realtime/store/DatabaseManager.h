#pragma once

#include "model/VLGroupMessagePair.h"
#include "model/VLNoticeDisplayEntry.h"
#include "model/VLNoticeMessage.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <memory>

class MemoryNoticeStore;
class QThread;

// The user's notices and per-circle new-activity counts, in the encrypted
// local database, on a thread of its own. Used only through its signals:
// each operation signal drives the slot of the same name on the database
// thread, one at a time in the order emitted; results come back through the
// SucceedSignal signals or SignalForwarder::ReceiveGroupMessages. The rows of
// several users share one file, told apart by receiver_id. Where the file's
// password lives in a secret store that does not answer, or the file cannot
// be read, the run's notices and counts are kept in memory instead
// (MemoryNoticeStore), and the file is left as it is.
class DatabaseManager : public QObject {
    Q_OBJECT
public:
    static DatabaseManager* instance();
    ~DatabaseManager() override;

    // Lets the slots already queued run, closes the connection on the
    // database thread and ends that thread. Called at exit, while the
    // application object still exists and before the singletons are
    // destroyed; operations emitted later are not run.
    void StopThread();

signals:
    void InitDatabaseSignal();
    void CountUnreadNoticeMessageSignal(int user_id);
    void CountUnreadNoticeMessageSucceedSignal(int all_unread_count);
    void LoadAllNoticeMessageSignal(int user_id, int page_index, int entry_count = 10);
    void LoadAllNoticeMessageSucceedSignal(QVector<VLNoticeMessage> notice_message_vector);
    void StoreNoticeMessageSignal(int user_id, VLNoticeMessage notice_message);
    void StoreNoticeMessageSucceedSignal(VLNoticeMessage notice_message);
    // The notices of one envelope, in one transaction. The answer lists those
    // the store did not hold yet (a notice is stored once per user, so one
    // the server sent again is left out), with their new ids; all of them,
    // with id 0, when they could not be stored.
    void StoreNewNoticeMessagesSignal(int user_id, QVector<VLNoticeMessage> notices);
    void StoreNewNoticeMessagesSucceedSignal(int user_id, QVector<VLNoticeMessage> new_notices);
    void SetNoticeMessageReadSignal(int notice_message_id);
    void SetAllNoticeMessageReadSignal(int user_id);
    void LoadAllGroupMessageSignal(int user_id);
    void InsertGroupMessageSignal(int user_id, int group_id, int message_count);
    void UpdateGroupMessageSignal(int user_id, int group_id, int message_count);
    void DeleteGroupMessageSignal(int user_id, int group_id);
    // The display values of the user's notice rows (widgets/NoticeDisplayCache
    // keeps them in memory); cleared with the user's session at log-out.
    void LoadNoticeDisplayCacheSignal(int user_id);
    void LoadNoticeDisplayCacheSucceedSignal(int user_id, QVector<VLNoticeDisplayEntry> entries);
    void StoreNoticeDisplayEntrySignal(int user_id, VLNoticeDisplayEntry entry);
    void ClearNoticeDisplayCacheSignal(int user_id);
    // The file could not be read (damaged, or not this store's): the pages
    // hold this run's notices alone. Follows every answer to a first page.
    void EarlierNoticesUnreadable();

public slots:
    bool InitDatabase();
    void CountUnreadNoticeMessage(int user_id);
    bool IsTableExist(QString table_name);
    bool CreateNoticeMessageTable(QString table_name);
    void LoadAllNoticeMessage(int user_id, int page_index, int entry_count = 10);
    void StoreNoticeMessage(int user_id, VLNoticeMessage notice_message);
    void StoreNewNoticeMessages(int user_id, QVector<VLNoticeMessage> notices);
    bool SetNoticeMessageRead(int notice_message_id);
    bool SetAllNoticeMessageRead(int user_id);
    bool CreateGroupMessageTable(QString table_name);
    void LoadAllGroupMessage(int user_id);
    bool InsertGroupMessage(int user_id, int group_id, int message_count);
    bool UpdateGroupMessage(int user_id, int group_id, int message_count);
    bool DeleteGroupMessage(int user_id, int group_id);
    void LoadNoticeDisplayCache(int user_id);
    bool StoreNoticeDisplayEntry(int user_id, VLNoticeDisplayEntry entry);
    bool ClearNoticeDisplayCache(int user_id);

private:
    DatabaseManager();

    enum class Outcome { NoConnection, Failed, Done };
    bool OpenConnection();
    bool OpenFile();
    // Runs one statement in its own transaction; read_rows, when given,
    // takes the rows before the commit.
    template <typename ReadRows>
    Outcome RunStatement(const QString& statement, ReadRows read_rows);
    // The same with values bound to the statement's placeholders.
    template <typename ReadRows>
    Outcome RunStatement(const QString& statement, const QVariantList& values, ReadRows read_rows);
    Outcome RunStatement(const QString& statement);
    // A notice to store and what came of it: its row id (0 when it could not
    // be stored) and whether the store held it already.
    struct NoticeWrite {
        VLNoticeMessage notice;
        bool was_held = false;
    };
    // Stores, in one transaction on the open connection, each notice the
    // user's rows do not hold yet; a failure stores none of them.
    QVector<NoticeWrite> WriteNotices(int user_id, const QVector<VLNoticeMessage>& notices);
    void CloseDatabase();

    QSqlDatabase database_;
    // Why the connection is not usable, for the log; empty once InitDatabase
    // has opened a file of a known format.
    QString unusable_reason_;
    std::unique_ptr<QThread> thread_;
    // Serves every operation instead of the file when the file's password
    // lives in a secret store that did not answer, or the file cannot be read.
    std::unique_ptr<MemoryNoticeStore> memory_;
    bool file_unreadable_ = false;
};
