#pragma once

#include "model/VLGroupMessagePair.h"
#include "model/VLNoticeDisplayEntry.h"
#include "model/VLNoticeMessage.h"

#include <QDateTime>
#include <QMutex>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace storetest {

// The organisation and application names of the client, which make up the
// store's folder and the settings file that holds the database password.
void UseClientIdentity();

// Start-up's part of the store: meta types, the signal hub on this thread,
// the manager on its own, and InitDatabaseSignal.
void StartStore();

// Returns once the database thread has run every operation emitted before,
// with their results delivered to this thread.
void WaitForStore();

// Runs InitDatabase on the database thread and gives its result.
bool InitStore();

QString StoreFilePath();

// Removes the store's file and initialises a new, empty one.
bool ResetStore();

// Sets the password setting (an empty optional removes it).
void SetPasswordSetting(const std::optional<QString>& password);

QByteArray FileBytes(const QString& path);

// Files in the store's place that it cannot read: 64 KiB of random bytes, a
// file of its own with many notices cut to half its length, and another
// program's plain SQLite file.
enum class DamagedFile { Garbage, CutInHalf, OtherProgramsDatabase };
// Puts one there, made by the store itself and by Qt's plain SQLite driver;
// the store is initialised with it next.
bool PutDamagedFile(DamagedFile kind);

VLNoticeMessage MakeNotice(int message_id, const QDateTime& send_date, const QString& text = QString());

// Each operation through its signal, with the result it delivered (none when
// the store delivered none).
std::optional<QVector<VLNoticeMessage>> LoadPage(int user_id, int page_index, int entry_count = -1);
std::optional<int> CountUnread(int user_id);
std::optional<VLNoticeMessage> Store(int user_id, const VLNoticeMessage& notice);
// The notices of one envelope; the answer lists those the store did not hold.
std::optional<QVector<VLNoticeMessage>> StoreNew(int user_id, const QVector<VLNoticeMessage>& notices);
std::optional<QVector<VLGroupMessagePair>> LoadCircleCounts(int user_id);
std::optional<QVector<VLNoticeDisplayEntry>> LoadDisplayCache(int user_id);

// A second connection to the store's file, on the calling thread, keyed with
// the password setting (or the given password).
class SideConnection {
public:
    explicit SideConnection(const QString& password = QString());
    ~SideConnection();
    SideConnection(const SideConnection&) = delete;
    SideConnection& operator=(const SideConnection&) = delete;

    bool IsOpen() const;
    bool Execute(const QStringList& statements);
    // The given column of every row, or one "failed: ..." text.
    QVariantList Column(const QString& statement, int column = 0);

private:
    QString name_;
};

}  // namespace storetest
