#include "StoreFormat.h"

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
