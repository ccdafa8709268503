/*
 * Opens, keys and closes one SQLite connection for Qt's SQL classes and runs its transaction
 * statements. open() builds the connection in a local handle and moves it into the driver only
 * after keying and a first read have worked, so a failed open leaves no connection behind. An
 * update hook then notes inserted rows in a flag that results clear before a run and read after
 * it. Results also register themselves here, because close() has to finalize their statements
 * before it lets the connection go.
 */
#include "SqlCipherDriver.h"

#include "SqlCipherResult.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlError>

#include <sqlite3.h>

namespace {

// Long enough for another connection's short transaction to finish.
constexpr int kBusyTimeoutMs = 5000;

// SQLite keeps only the latest error of a connection, so call this right after the failing call
// and while the handle is still alive. A null connection gives an error without database text or
// code.
QSqlError MakeError(const QString& driver_text, sqlite3* connection, QSqlError::ErrorType type)
{
    if (!connection)
        return QSqlError(driver_text, QString(), type);
    return QSqlError(driver_text, QString::fromUtf8(sqlite3_errmsg(connection)), type,
                     QString::number(sqlite3_extended_errcode(connection)));
}

// A key that does not fit the file shows only when a page is read: read the
// schema right after keying so a bad key fails the open.
bool ReadSchema(sqlite3* connection)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(connection, "SELECT count(*) FROM sqlite_master", -1, &raw, nullptr) != SQLITE_OK)
        return false;
    SqlCipherStatementHandle statement(raw);
    // count(*) yields one row even when the schema is empty, so a newly created file passes.
    return sqlite3_step(statement.get()) == SQLITE_ROW;
}

}  // namespace

SqlCipherDriver::SqlCipherDriver(QObject* parent) : QSqlDriver(parent) {}

SqlCipherDriver::~SqlCipherDriver()
{
    close();
}

bool SqlCipherDriver::hasFeature(DriverFeature feature) const
{
    switch (feature) {
        case Transactions:
        case BLOB:
        case Unicode:
        case PreparedQueries:
        case PositionalPlaceholders:
        case LastInsertId:
        case LowPrecisionNumbers:
        case BatchOperations:
        case FinishQuery:
            return true;
        // QuerySize is left out because rows are stepped on demand and size() returns -1;
        // NamedPlaceholders is left out, so Qt rewrites named placeholders to positional ones
        // before prepare() sees the text.
        default:
            return false;
    }
}

bool SqlCipherDriver::open(const QString& database_name, const QString& user, const QString& password,
                           const QString& host, int port, const QString& options)
{
    if (isOpen())
        close();
    const QString open_failed = QCoreApplication::translate("SqlCipherDriver", "Error opening database");

    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int opened = sqlite3_open_v2(QFile::encodeName(database_name).constData(), &raw, flags, nullptr);
    // A failed open usually still hands back a connection that holds the error and must be closed,
    // so it gets its owner before the result is checked.
    SqlCipherConnectionHandle connection(raw);
    if (opened != SQLITE_OK) {
        setLastError(MakeError(open_failed, connection.get(), QSqlError::ConnectionError));
        setOpenError(true);
        return false;
    }
    sqlite3_extended_result_codes(connection.get(), 1);
    sqlite3_busy_timeout(connection.get(), kBusyTimeoutMs);

    if (!password.isEmpty()) {
        const QByteArray key = password.toUtf8();
        // The length is in UTF-8 bytes, not characters: "é" counts as 2. SQLITE_OK does not mean
        // that the key fits; ReadSchema() finds that out.
        if (sqlite3_key(connection.get(), key.constData(), key.size()) != SQLITE_OK) {
            setLastError(MakeError(open_failed, connection.get(), QSqlError::ConnectionError));
            setOpenError(true);
            return false;
        }
    }
    if (!ReadSchema(connection.get())) {
        setLastError(MakeError(open_failed, connection.get(), QSqlError::ConnectionError));
        setOpenError(true);
        return false;
    }

    connection_ = std::move(connection);
    // The hook keeps a bare pointer to this driver, so close() must remove it before the driver
    // goes away.
    sqlite3_update_hook(connection_.get(), &SqlCipherDriver::OnRowChanged, this);
    setOpen(true);
    setOpenError(false);
    setLastError(QSqlError());
    return true;
}

void SqlCipherDriver::close()
{
    // Results keep statements of this connection: finalize them first, so the
    // connection really closes now and their later use fails cleanly.
    for (SqlCipherResult* result : qAsConst(results_))
        result->Finalize();
    if (connection_)
        sqlite3_update_hook(connection_.get(), nullptr, nullptr);
    connection_.reset();
    // After a failed open this is skipped, so the open error stays set for the caller to see.
    if (isOpen()) {
        setOpen(false);
        setOpenError(false);
    }
}

QSqlResult* SqlCipherDriver::createResult() const
{
    // The caller owns the result, which adds itself to results_ in its constructor; that happens
    // through a const driver, hence the mutable list.
    return new SqlCipherResult(this);
}

// A plain BEGIN takes no lock yet, so a conflict with another connection shows at a later
// statement.
bool SqlCipherDriver::beginTransaction()
{
    return ExecuteControlStatement(
        "BEGIN", QCoreApplication::translate("SqlCipherDriver", "Unable to begin transaction"));
}

// A COMMIT that fails because the database is busy leaves the transaction open, to be retried or
// rolled back.
bool SqlCipherDriver::commitTransaction()
{
    return ExecuteControlStatement(
        "COMMIT", QCoreApplication::translate("SqlCipherDriver", "Unable to commit transaction"));
}

bool SqlCipherDriver::rollbackTransaction()
{
    return ExecuteControlStatement(
        "ROLLBACK", QCoreApplication::translate("SqlCipherDriver", "Unable to roll back transaction"));
}

void SqlCipherDriver::AttachResult(SqlCipherResult* result) const
{
    results_.append(result);
}

// Without this, close() would call Finalize() on a destroyed result.
void SqlCipherDriver::DetachResult(SqlCipherResult* result) const
{
    results_.removeOne(result);
}

bool SqlCipherDriver::ExecuteControlStatement(const char* statement, const QString& failure_text)
{
    if (!connection_) {
        setLastError(QSqlError(failure_text,
                               QCoreApplication::translate("SqlCipherDriver", "Database not open"),
                               QSqlError::TransactionError));
        return false;
    }
    if (sqlite3_exec(connection_.get(), statement, nullptr, nullptr, nullptr) != SQLITE_OK) {
        setLastError(MakeError(failure_text, connection_.get(), QSqlError::TransactionError));
        return false;
    }
    return true;
}

// SQLite calls this from inside sqlite3_step(), so it only sets a flag and must not use the
// connection.
void SqlCipherDriver::OnRowChanged(void* driver, int operation, const char*, const char*, long long)
{
    if (operation == SQLITE_INSERT)
        static_cast<SqlCipherDriver*>(driver)->insert_seen_ = true;
}
