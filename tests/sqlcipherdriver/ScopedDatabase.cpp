/*
 * Wraps a Qt connection known by a generated name and adds small helpers for the driver tests. The
 * holder keeps just the name and looks the connection up at each use, so no handle of its own
 * stands in the way of removal.
 */
#include "ScopedDatabase.h"

#include "SqlCipherRegistration.h"

#include <QAtomicInt>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {
// Gives the names scoped-0, scoped-1 and so on, so two holders do not replace each other's
// connection.
QAtomicInt next_connection;
}

ScopedDatabase::ScopedDatabase(const QString& driver, const QString& path, const QString& password)
    : name_(QStringLiteral("scoped-%1").arg(next_connection.fetchAndAddRelaxed(1)))
{
    QSqlDatabase database = QSqlDatabase::addDatabase(driver, name_);
    database.setDatabaseName(path);
    database.setPassword(password);
}

ScopedDatabase::~ScopedDatabase()
{
    // Passing false keeps the lookup from opening a closed connection. The temporary handle is
    // gone before removeDatabase runs, which would otherwise warn that the connection is still in
    // use.
    QSqlDatabase::database(name_, false).close();
    QSqlDatabase::removeDatabase(name_);
}

QSqlDatabase ScopedDatabase::Database() const
{
    return QSqlDatabase::database(name_, false);
}

bool ScopedDatabase::Open()
{
    QSqlDatabase database = Database();
    return database.open();
}

QString CipherDriver()
{
    RegisterSqlCipherDriver();
    return SqlCipherDriverName();
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool ExecuteAll(QSqlDatabase database, const QStringList& statements)
{
    QSqlQuery query(database);
    for (const QString& statement : statements) {
        if (!query.exec(statement)) {
            qWarning("%s: %s", qUtf8Printable(statement), qUtf8Printable(query.lastError().text()));
            return false;
        }
    }
    return true;
}
