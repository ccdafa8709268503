/*
 * Builds the SQL text of the notice, circle count and display tables, and maps notices to bound
 * values and rows back to notices. What makes two notices the same is spelled out in the key
 * columns, FindNoticeStatement, BindNoticeKey and IsSameNotice, which have to change together.
 * Placeholders and result columns go by position, so the order of the bind calls and of the
 * table's columns matters as much as the names.
 */
#include "NoticeStatements.h"

#include "common/constants/AppConstants.h"

#include <QSqlQuery>
#include <QVariant>

// The table lacks whole_message_id, which AddWholeMessageIdColumnStatement appends as the last
// column; the index over it and the insert work only after that. The name is joined into the text
// because SQL cannot bind a table name. AUTOINCREMENT keeps SQLite from giving a deleted row's id
// to a new one.
QString CreateNoticeTableStatement(const QString& table_name)
{
    return QStringLiteral("create table ") + table_name +
           QStringLiteral(
               "(id Integer  primary key  AUTOINCREMENT,message_type int,message_id "
               "int,activity_id int,group_id int,message_from int,message_text "
               "text,send_date datetime,read bool,receiver_id int)");
}

QString CreateGroupTableStatement(const QString& table_name)
{
    return QStringLiteral("create table ") + table_name +
           QStringLiteral(
               "(group_id int ,message_count int,receiver_id int,primary key(group_id, "
               "receiver_id))");
}

QString CreateNoticePageIndexStatement()
{
    // The rowid follows the two columns in every entry, so the index also
    // serves the page's tie-break on id.
    return QStringLiteral("create index if not exists NoticeMessagePage on ") + kNoticeMessageTable +
           QStringLiteral("(receiver_id, send_date)");
}

QString CreateDisplayTableStatement()
{
    return QStringLiteral("create table if not exists ") + kNoticeDisplayTable +
           QStringLiteral(
               "(kind text, item_id int, value text, receiver_id int, primary key(kind, item_id, "
               "receiver_id))");
}

// The table's primary key is kind, item and receiver, so storing a value again replaces the
// earlier row instead of adding a second.
QString ReplaceDisplayEntryStatement()
{
    return QStringLiteral("REPLACE INTO ") + kNoticeDisplayTable +
           QStringLiteral(" (kind, item_id, value, receiver_id) VALUES(?,?,?,?)");
}

namespace {

// The columns that told one user's notices apart in format 4, in the order
// of its index: the comment, like or activity by the low 32 bits of its id.
const QString kLowBitsNoticeKeyColumns =
    QStringLiteral("receiver_id, message_type, message_id, activity_id, message_from");
// Those that tell them apart since, with that id whole.
const QString kNoticeKeyColumns =
    QStringLiteral("receiver_id, message_type, whole_message_id, activity_id, message_from");

// "if not exists" looks at the index name alone: while an index of this name exists over other
// columns, the statement changes nothing.
QString NoticeOnceIndexStatement(const QString& columns)
{
    return QStringLiteral("create unique index if not exists NoticeMessageOnce on ") + kNoticeMessageTable +
           QLatin1Char('(') + columns + QLatin1Char(')');
}

}  // namespace

QStringList NoticeOnceByLowBitsStatements()
{
    // The first row of each notice, and of those with copies, the first of
    // the ones a copy of which was read.
    const QString first_rows = QStringLiteral("select min(id) from ") + kNoticeMessageTable +
                               QStringLiteral(" group by ") + kLowBitsNoticeKeyColumns;
    // The order matters: the read state of the copies has to reach the first row before they are
    // deleted, and the unique index cannot be created while copies remain. With row 3 unread and
    // its copy 7 read, the update marks 3 as read and the delete then removes 7.
    return {
        QStringLiteral("update ") + kNoticeMessageTable +
            QStringLiteral(" set read=1 where read=0 and id in (") + first_rows +
            QStringLiteral(" having count(*) > 1 and max(read) <> 0)"),
        QStringLiteral("delete from ") + kNoticeMessageTable + QStringLiteral(" where id not in (") +
            first_rows + QLatin1Char(')'),
        NoticeOnceIndexStatement(kLowBitsNoticeKeyColumns),
    };
}

QString AddWholeMessageIdColumnStatement()
{
    return QStringLiteral("alter table ") + kNoticeMessageTable +
           QStringLiteral(" add column whole_message_id integer");
}

// The column has to exist before it is filled, and the old index has to go before the new one is
// made, since both have the same name.
QStringList WholeMessageIdStatements()
{
    // The mask undoes the sign of a 32-bit field: id 3000000000, held as -1294967296, becomes
    // 3000000000 again. Different low bits give different results, so rows that were unique under
    // the old index stay unique under the new one.
    return {
        AddWholeMessageIdColumnStatement(),
        // The best the rows know: exact for every id below 2^32.
        QStringLiteral("update ") + kNoticeMessageTable +
            QStringLiteral(" set whole_message_id = message_id & 4294967295"),
        QStringLiteral("drop index if exists NoticeMessageOnce"),
        CreateNoticeOnceIndexStatement(),
    };
}

QString CreateNoticeOnceIndexStatement()
{
    return NoticeOnceIndexStatement(kNoticeKeyColumns);
}

// The conditions cover all the columns of the unique index, so at most one row matches and SQLite
// can find it through that index.
QString FindNoticeStatement()
{
    return QStringLiteral("select id from ") + kNoticeMessageTable +
           QStringLiteral(
               " where receiver_id=? and message_type=? and whole_message_id=? and activity_id=? and "
               "message_from=?");
}

// The calls follow the order of the placeholders in FindNoticeStatement. The item id comes from
// NoticeItemId, as in BindNoticeBatch, so the lookup compares with the value the insert wrote.
void BindNoticeKey(QSqlQuery& query, const VLNoticeMessage& notice, int user_id)
{
    query.addBindValue(user_id);
    query.addBindValue(notice.message_type);
    query.addBindValue(NoticeItemId(notice));
    query.addBindValue(notice.activity_id);
    query.addBindValue(notice.message_from);
}

// The receiver is not compared; a caller that holds rows of several users has to check it as well.
bool IsSameNotice(const VLNoticeMessage& a, const VLNoticeMessage& b)
{
    return a.message_type == b.message_type && NoticeItemId(a) == NoticeItemId(b) &&
           a.activity_id == b.activity_id && a.message_from == b.message_from;
}

// The id column is left out, so SQLite assigns it.
QString InsertNoticeStatement()
{
    return QStringLiteral("INSERT INTO ") + kNoticeMessageTable +
           QStringLiteral(
               " (message_type ,message_id ,activity_id ,group_id "
               ",message_from ,message_text ,send_date ,read,receiver_id,whole_message_id) "
               "VALUES(?,?,?,?,?,?,?,?,?,?)");
}

// execBatch runs the statement once per list element and needs lists of equal length, so each
// value is wrapped, the receiver too. A column added to the insert needs its bind call at the same
// position here.
void BindNoticeBatch(QSqlQuery& query, const VLNoticeMessage& notice, int user_id)
{
    query.addBindValue(QVariantList{notice.message_type});
    query.addBindValue(QVariantList{notice.message_id});
    query.addBindValue(QVariantList{notice.activity_id});
    query.addBindValue(QVariantList{notice.group_id});
    query.addBindValue(QVariantList{notice.message_from});
    query.addBindValue(QVariantList{notice.message_text});
    query.addBindValue(QVariantList{notice.send_date});
    query.addBindValue(QVariantList{notice.read});
    query.addBindValue(QVariantList{user_id});
    query.addBindValue(QVariantList{NoticeItemId(notice)});
}

// The offset is multiplied in 64 bits, as a high page could exceed an int. Page 2 of 10 gives
// "limit 20 , 10": skip 20 rows, return 10.
QString NoticePageStatement(int user_id, int page_index, int entry_count)
{
    return QStringLiteral("select * from ") + kNoticeMessageTable + QStringLiteral(" where receiver_id=") +
           QString::number(user_id) + QStringLiteral(" ORDER BY  send_date DESC, id DESC limit ") +
           QString::number(qint64(page_index) * entry_count) + QStringLiteral(" , ") +
           QString::number(entry_count);
}

// The query must already stand on a row. The positions are those of CreateNoticeTableStatement,
// with the column added later at 10.
VLNoticeMessage ReadNoticeRow(const QSqlQuery& query)
{
    VLNoticeMessage notice;
    notice.id = query.value(0).toInt();
    notice.message_type = query.value(1).toInt();
    notice.message_id = query.value(2).toInt();
    notice.activity_id = query.value(3).toInt();
    notice.group_id = query.value(4).toInt();
    notice.message_from = query.value(5).toInt();
    notice.message_text = query.value(6).toString();
    // A text that is not an ISO date gives an invalid QDateTime; the notice is returned all the
    // same.
    notice.send_date = QDateTime::fromString(query.value(7).toString(), Qt::ISODateWithMs);
    notice.read = query.value(8).toInt() != 0;
    // Column 9 is the receiver.
    notice.whole_message_id = query.value(10).toLongLong();
    return notice;
}
