#pragma once

#include "model/VLNoticeMessage.h"

#include <QString>
#include <QStringList>

class QSqlQuery;

// The statements of the notice store and how its rows map to notices: the
// store runs them, and the store benchmark measures exactly these. Table
// names are checked plain by the caller.
QString CreateNoticeTableStatement(const QString& table_name);
QString CreateGroupTableStatement(const QString& table_name);

// The index that finds a user's page without reading and sorting all of the
// user's notices. Only an index: files that have it still open in releases
// that know nothing of it, so it needs no new format.
QString CreateNoticePageIndexStatement();
// The display values of notice rows, one per kind, item and user.
QString CreateDisplayTableStatement();
// Placeholders: kind, item id, value, user.
QString ReplaceDisplayEntryStatement();

// A notice is stored once per user: the server sends an envelope again when
// its acknowledgement was lost, and its notices must not show or count
// twice. A notice is told apart by its kind, the whole id of its comment,
// like or activity, its activity and its sender, for its receiver; the
// unique index holds these columns, and the store looks a notice up by them
// before it inserts.
QString CreateNoticeOnceIndexStatement();
// Format 4: the copies of one notice that earlier releases stored folded
// into its first row (read when any copy was), and the index over the low
// 32 bits of the item's id, which was all the rows held of it.
QStringList NoticeOnceByLowBitsStatements();
// Format 5: the item's whole id beside the low bits, which earlier rows
// stand for, and the index over it instead of them. Ids that share their
// low bits (comments 5 and 2^32 + 5) are two notices.
QString AddWholeMessageIdColumnStatement();
QStringList WholeMessageIdStatements();
// Five placeholders: the receiver, then the notice's kind, whole item id,
// activity and sender; yields the id of the stored notice.
QString FindNoticeStatement();
void BindNoticeKey(QSqlQuery& query, const VLNoticeMessage& notice, int user_id);
// The same comparison in memory, for stores that keep no file.
bool IsSameNotice(const VLNoticeMessage& a, const VLNoticeMessage& b);

// Ten placeholders: the notice's fields from message_type to read, the
// receiver, then the whole item id.
QString InsertNoticeStatement();
// Binds a notice and its receiver to InsertNoticeStatement() as lists of one
// element each, for QSqlQuery::execBatch.
void BindNoticeBatch(QSqlQuery& query, const VLNoticeMessage& notice, int user_id);

// Page `page_index` of `entry_count` notices of the user, newest first;
// notices of the same instant come newest stored first, so pages neither
// repeat nor skip one.
QString NoticePageStatement(int user_id, int page_index, int entry_count);
// The notice on the current row of a "select *" of the notice table.
VLNoticeMessage ReadNoticeRow(const QSqlQuery& query);
