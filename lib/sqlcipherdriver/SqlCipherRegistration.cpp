/*
 * Adds the driver to Qt's list once per process, through the one-time initialization of a
 * function-local static.
 */
#include "SqlCipherRegistration.h"

#include "SqlCipherDriver.h"

#include <QSqlDatabase>
#include <QSqlDriverCreator>

QString SqlCipherDriverName()
{
    return QStringLiteral("SQLITECIPHER");
}

void RegisterSqlCipherDriver()
{
    static const bool registered = [] {
        // QSqlDatabase takes ownership of the creator object.
        QSqlDatabase::registerSqlDriver(SqlCipherDriverName(), new QSqlDriverCreator<SqlCipherDriver>);
        return true;
    }();
    Q_UNUSED(registered)
}
