#pragma once

#include "SqlCipherHandles.h"

#include <QList>
#include <QSqlDriver>

class SqlCipherResult;

// A Qt SQL driver for SQLite files encrypted by SQLCipher. The password given
// to open() keys the file before anything is read; a file that the key does
// not open (a wrong password, a missing one, or not a database at all) fails
// open() instead of failing at the first query. An empty password opens a
// plain, unencrypted file.
class SqlCipherDriver : public QSqlDriver {
    Q_OBJECT
public:
    explicit SqlCipherDriver(QObject* parent = nullptr);
    ~SqlCipherDriver() override;

    bool hasFeature(DriverFeature feature) const override;
    bool open(const QString& database_name, const QString& user, const QString& password, const QString& host,
              int port, const QString& options) override;
    void close() override;
    QSqlResult* createResult() const override;

    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;

    // For the driver's results.
    sqlite3* Connection() const { return connection_.get(); }
    void ResetInsertSeen() const { insert_seen_ = false; }
    bool InsertSeen() const { return insert_seen_; }
    void AttachResult(SqlCipherResult* result) const;
    void DetachResult(SqlCipherResult* result) const;

private:
    bool ExecuteControlStatement(const char* statement, const QString& failure_text);
    static void OnRowChanged(void* driver, int operation, const char* database, const char* table,
                             long long row_id);

    SqlCipherConnectionHandle connection_;
    mutable bool insert_seen_ = false;
    mutable QList<SqlCipherResult*> results_;
};
