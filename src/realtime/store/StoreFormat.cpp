#include "StoreFormat.h"

#include "NoticeStatements.h"
#include "StoreTransaction.h"

#include <QSqlQuery>
#include <QVariant>

int ReadStoreFormat(QSqlDatabase database)
{
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return -1;
    return query.value(0).toInt();
}

bool WriteStoreFormat(QSqlDatabase database, int format)
{
    // PRAGMA takes no bound values; the format is a number of this program.
    QSqlQuery query(database);
    return query.exec(QStringLiteral("PRAGMA user_version = %1").arg(format));
}

bool MigrateStore(QSqlDatabase database, int format)
{
    StoreTransaction transaction(database);
    if (!transaction.IsActive())
        return false;
    QSqlQuery query(database);
    if (format < 2) {
        // Written back in the driver's own form (UTC, milliseconds, "Z"), so
        // the rows still sort as text; a text SQLite cannot read stays.
        const QString shifted = QStringLiteral("strftime('%Y-%m-%dT%H:%M:%fZ', send_date, '-8 hours')");
        if (!query.exec(QStringLiteral("update NoticeMessage set send_date = ") + shifted +
                        QStringLiteral(" where ") + shifted + QStringLiteral(" is not null")))
            return false;
    }
    if (format < 3 && !query.exec(CreateDisplayTableStatement()))
        return false;
    const auto run = [&query](const QStringList& statements) {
        for (const QString& statement : statements) {
            if (!query.exec(statement))
                return false;
        }
        return true;
    };
    if (format < 4 && !run(NoticeOnceByLowBitsStatements()))
        return false;
    if (format < 5 && !run(WholeMessageIdStatements()))
        return false;
    return WriteStoreFormat(database, kCurrentStoreFormat) && transaction.Commit();
}
