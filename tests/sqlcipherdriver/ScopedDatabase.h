#pragma once

#include <QSqlDatabase>
#include <QString>

// A named connection that is closed and removed when the holder goes. Queries
// on it must be gone before the holder is.
class ScopedDatabase {
public:
    ScopedDatabase(const QString& driver, const QString& path, const QString& password = QString());
    ~ScopedDatabase();
    ScopedDatabase(const ScopedDatabase&) = delete;
    ScopedDatabase& operator=(const ScopedDatabase&) = delete;

    QSqlDatabase Database() const;
    bool Open();

private:
    QString name_;
};

// Registers the driver and gives it the name it has for QSqlDatabase.
QString CipherDriver();

// The bytes of a file, for checking that an operation left it untouched.
QByteArray FileBytes(const QString& path);

// Runs SQL statements through a prepared query, failing the test on an error.
bool ExecuteAll(QSqlDatabase database, const QStringList& statements);
