#include "SqlCipherCoexistenceTest.h"

#include "ScopedDatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An empty string stands for a failed statement, a missing row and a null value alike, so callers
// that expect a value must check for it.
QString FirstValue(QSqlDatabase database, const QString& statement)
{
    QSqlQuery query(database);
    if (!query.exec(statement) || !query.next())
        return QString();
    return query.value(0).toString();
}

}  // namespace

void SqlCipherCoexistenceTest::BothDriversWorkInOneProcess()
{
    QVERIFY(QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")));
    QVERIFY(QSqlDatabase::isDriverAvailable(CipherDriver()));

    QTemporaryDir dir;
    const QString cipher_path = dir.filePath(QStringLiteral("cipher.db"));
    const QString plain_path = dir.filePath(QStringLiteral("plain.db"));
    ScopedDatabase cipher(CipherDriver(), cipher_path, QStringLiteral("both-drivers"));
    QVERIFY(cipher.Open());
    ScopedDatabase plain(QStringLiteral("QSQLITE"), plain_path);
    QVERIFY(plain.Open());

    // Interleaved use of both connections.
    const QStringList statements = {QStringLiteral("create table t(x text)"),
                                    QStringLiteral("insert into t values('same words')")};
    QVERIFY(ExecuteAll(cipher.Database(), statements));
    QVERIFY(ExecuteAll(plain.Database(), statements));
    QCOMPARE(FirstValue(cipher.Database(), QStringLiteral("select x from t")), QStringLiteral("same words"));
    QCOMPARE(FirstValue(plain.Database(), QStringLiteral("select x from t")), QStringLiteral("same words"));

    // Each driver runs its own SQLite: Qt's plugin has no cipher, ours has.
    const QString cipher_version = FirstValue(cipher.Database(), QStringLiteral("select sqlite_version()"));
    const QString plain_version = FirstValue(plain.Database(), QStringLiteral("select sqlite_version()"));
    // Both versions must be present first: one failed query would give an empty string, which also
    // differs from the other version and would pass the comparison below.
    QVERIFY(!cipher_version.isEmpty());
    QVERIFY(!plain_version.isEmpty());
    QVERIFY2(cipher_version != plain_version, qPrintable(cipher_version));
    QVERIFY(!FirstValue(cipher.Database(), QStringLiteral("PRAGMA cipher_version")).isEmpty());
    QVERIFY(FirstValue(plain.Database(), QStringLiteral("PRAGMA cipher_version")).isEmpty());

    QVERIFY(FileBytes(plain_path).startsWith("SQLite format 3"));
    QVERIFY(!FileBytes(cipher_path).startsWith("SQLite format 3"));
}
