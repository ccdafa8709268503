/*
 * Exercises the encrypted driver through QSqlQuery: bound values, batches, transactions, insert
 * ids, errors, movement through rows and queries whose connection has closed. For each test or
 * data row, init opens a new keyed file and creates three tables, and cleanup closes it again.
 * Tests get the connection from scoped_, and path_ lets a second connection open the same file.
 * Column gathers the first column of a result for comparison with an expected list.
 */
#include "SqlCipherQueryTest.h"

#include "ScopedDatabase.h"

#include <QDateTime>
#include <QPoint>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTimeZone>

#include <limits>

namespace {

const QString kPassword = QStringLiteral("query-test-password");

QVariantList Column(QSqlDatabase database, const QString& statement)
{
    QVariantList values;
    QSqlQuery query(database);
    // The error text becomes the single element of the list, so a comparison fails with the reason
    // in view and a failed statement is not mistaken for an empty table.
    if (!query.exec(statement))
        return {QString(QStringLiteral("failed: ") + query.lastError().text())};
    while (query.next())
        values.append(query.value(0));
    return values;
}

}  // namespace

void SqlCipherQueryTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    path_ = dir_->filePath(QStringLiteral("query.db"));
    scoped_ = std::make_unique<ScopedDatabase>(CipherDriver(), path_, kPassword);
    QVERIFY(scoped_->Open());
    // The unique label lets tests provoke a constraint error. Rows without a label do not clash,
    // since SQLite treats nulls in a unique column as distinct.
    QVERIFY(ExecuteAll(scoped_->Database(),
                       {QStringLiteral("create table items(id integer primary key autoincrement, "
                                       "number int, label text unique, stamp datetime, flag bool)"),
                        QStringLiteral("create table others(id integer primary key, label text)"),
                        // No declared type, so SQLite keeps every value as it was bound.
                        QStringLiteral("create table untyped(id integer primary key, value)")}));
}

void SqlCipherQueryTest::cleanup()
{
    // The connection must be closed before the directory is deleted, because some platforms refuse
    // to remove an open file.
    scoped_.reset();
    dir_.reset();
}

void SqlCipherQueryTest::BindsAndReadsBack_data()
{
    QTest::addColumn<QVariant>("bound");
    QTest::addColumn<QVariant>("stored");  // as the driver reads it back

    const QDate date(2024, 3, 5);
    const QTime time(1, 2, 3, 4);
    // SQLite keeps integers as signed values of up to 64 bits, and the driver is expected to
    // return them as qlonglong whatever integer type was bound.
    QTest::newRow("int") << QVariant(42) << QVariant(qlonglong(42));
    QTest::newRow("negative int") << QVariant(-7) << QVariant(qlonglong(-7));
    QTest::newRow("int maximum") << QVariant(std::numeric_limits<int>::max())
                                 << QVariant(qlonglong(std::numeric_limits<int>::max()));
    // 4000000000 is above the int maximum of 2147483647; bound as a signed 32-bit number it would
    // come back as -294967296.
    QTest::newRow("uint beyond int") << QVariant(4000000000u) << QVariant(qlonglong(4000000000LL));
    QTest::newRow("64-bit") << QVariant(qlonglong(1) << 40) << QVariant(qlonglong(1) << 40);
    // SQLite has no boolean storage, so true and false are read back as the integers 1 and 0.
    QTest::newRow("true") << QVariant(true) << QVariant(qlonglong(1));
    QTest::newRow("false") << QVariant(false) << QVariant(qlonglong(0));
    QTest::newRow("double") << QVariant(1.25) << QVariant(1.25);
    QTest::newRow("chinese text") << QVariant(QString::fromUtf8("评论：很好 👍"))
                                  << QVariant(QString::fromUtf8("评论：很好 👍"));
    // Empty text and null text are separate rows because they must stay distinct: the first is a
    // stored value of length zero, the second an SQL null.
    QTest::newRow("empty text") << QVariant(QLatin1String("")) << QVariant(QLatin1String(""));
    QTest::newRow("null text") << QVariant(QString()) << QVariant(int(QMetaType::QString), nullptr);
    // The explicit length of 5 keeps the zeros; without it QByteArray would stop at the first one
    // and hold just "a".
    QTest::newRow("bytes with zeros")
        << QVariant(QByteArray("a\0b\0c", 5)) << QVariant(QByteArray("a\0b\0c", 5));
    QTest::newRow("utc date-time") << QVariant(QDateTime(date, time, Qt::UTC))
                                   << QVariant(QStringLiteral("2024-03-05T01:02:03.004Z"));
    QTest::newRow("zero offset date-time") << QVariant(QDateTime(date, time, Qt::OffsetFromUTC, 0))
                                           << QVariant(QStringLiteral("2024-03-05T01:02:03.004Z"));
    // 01:02:03.004 at eight hours ahead of UTC is 17:02:03.004 on the day before, so the date
    // changes from 5 to 4 March.
    QTest::newRow("+8 date-time") << QVariant(QDateTime(date, time, Qt::OffsetFromUTC, 8 * 3600))
                                  << QVariant(QStringLiteral("2024-03-04T17:02:03.004Z"));
    // An invalid date-time has no text form and is expected as null, read back with the string
    // type like the other nulls.
    QTest::newRow("invalid date-time") << QVariant(QDateTime()) << QVariant(int(QMetaType::QString), nullptr);
    QTest::newRow("date") << QVariant(date) << QVariant(QStringLiteral("2024-03-05"));
    QTest::newRow("time") << QVariant(time) << QVariant(QStringLiteral("01:02:03.004"));
    QTest::newRow("no value") << QVariant() << QVariant(int(QMetaType::QString), nullptr);
}

void SqlCipherQueryTest::BindsAndReadsBack()
{
    QFETCH(QVariant, bound);
    QFETCH(QVariant, stored);
    {
        // The scope ends the insert statement before the value is read through a separate query.
        QSqlQuery insert(scoped_->Database());
        QVERIFY(insert.prepare(QStringLiteral("insert into untyped(id, value) values(?, ?)")));
        insert.addBindValue(1);
        insert.addBindValue(bound);
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
    }
    QSqlQuery select(scoped_->Database());
    QVERIFY(select.exec(QStringLiteral("select value, typeof(value) from untyped where id = 1")));
    QVERIFY(select.next());
    const QVariant read = select.value(0);
    // Nullness is compared first, since type and value are checked just for rows that hold
    // something.
    QCOMPARE(read.isNull(), stored.isNull());
    if (!stored.isNull()) {
        // QVariant can call an int and a qlonglong of the same value equal, so the type needs a
        // check of its own.
        QCOMPARE(read.userType(), stored.userType());
        QCOMPARE(read, stored);
    } else {
        // typeof is SQLite's own answer, which tells a real null in the table from a value that
        // the driver merely reads back as null.
        QCOMPARE(select.value(1).toString(), QStringLiteral("null"));
    }
}

void SqlCipherQueryTest::DateTimesSortChronologically()
{
    // Instants in order, given in different forms and offsets.
    const QDate day(2023, 12, 31);
    // Ordered by wall clock, 20:00 at +8 would land behind 07:00 at -6, although it is the earlier
    // instant, 12:00 against 13:00 UTC. The entries at 12:00:00.000, .001 and .010 need
    // milliseconds of fixed width: without padding, ".10Z" would sort before ".1Z".
    const QVector<QDateTime> instants = {
        QDateTime::fromMSecsSinceEpoch(0, Qt::UTC),
        QDateTime(day, QTime(20, 0), Qt::OffsetFromUTC, 8 * 3600),  // 12:00 UTC
        QDateTime(day, QTime(12, 0, 0, 1), Qt::UTC),
        QDateTime(day, QTime(12, 0, 0, 10), Qt::OffsetFromUTC, 0),
        QDateTime(day, QTime(7, 0), Qt::OffsetFromUTC, -6 * 3600),               // 13:00 UTC
        QDateTime(QDate(2024, 1, 1), QTime(9, 0), Qt::OffsetFromUTC, 8 * 3600),  // 01:00 UTC
        QDateTime(QDate(2040, 6, 1), QTime(0, 0), Qt::UTC),
    };
    QSqlQuery insert(scoped_->Database());
    QVERIFY(insert.prepare(QStringLiteral("insert into items(number, stamp) values(?, ?)")));
    // Inserted back to front, so the row order alone does not pass the test.
    for (int index = instants.size() - 1; index >= 0; --index) {
        // The number stored is the position in the list, so a correct sort by stamp returns 0 to 6
        // in sequence.
        insert.addBindValue(index);
        insert.addBindValue(instants.at(index));
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
    }

    QSqlQuery select(scoped_->Database());
    // SQLite compares the stamps as text here, which gives the order in time as long as they are
    // all written in UTC and in one layout.
    QVERIFY(select.exec(QStringLiteral("select number, stamp from items order by stamp")));
    int expected = 0;
    while (select.next()) {
        QCOMPARE(select.value(0).toInt(), expected);
        const QDateTime read = QDateTime::fromString(select.value(1).toString(), Qt::ISODateWithMs);
        // QDateTime equality compares instants, so a value read back in UTC matches the original
        // that was given with an offset.
        QCOMPARE(read, instants.at(expected));
        ++expected;
    }
    // Without this check an empty or shortened result would pass, as the loop compares just the
    // rows it receives.
    QCOMPARE(expected, instants.size());
}

void SqlCipherQueryTest::ExecutesBatches()
{
    const QDateTime stamp(QDate(2022, 2, 2), QTime(2, 2), Qt::UTC);
    QSqlQuery batch(scoped_->Database());
    QVERIFY(
        batch.prepare(QStringLiteral("insert into items(number, label, stamp, flag) values(?, ?, ?, ?)")));
    // Each list belongs to one placeholder, and the elements at the same position form a row: the
    // first is 1, "a", 02:02:00 and true.
    batch.addBindValue(QVariantList{1, 2, 3});
    batch.addBindValue(QVariantList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    batch.addBindValue(QVariantList{stamp, stamp.addSecs(1), stamp.addSecs(2)});
    batch.addBindValue(QVariantList{true, false, true});
    QVERIFY2(batch.execBatch(), qPrintable(batch.lastError().text()));
    QCOMPARE(batch.numRowsAffected(), 3);
    // The table is new, so the three rows get ids 1 to 3 and the last one is reported.
    QCOMPARE(batch.lastInsertId().toInt(), 3);

    const QSqlDatabase database = scoped_->Database();
    // The flags are stored as 1 and 0, so the second row joins 2, "b" and false into "2b0".
    QCOMPARE(Column(database, QStringLiteral("select number || label || flag from items order by id")),
             (QVariantList{QStringLiteral("1a1"), QStringLiteral("2b0"), QStringLiteral("3c1")}));
    // The third stamp is two seconds after 02:02:00, and its milliseconds are written out even
    // when they are zero.
    QCOMPARE(Column(database, QStringLiteral("select stamp from items where label = 'c'")),
             QVariantList{QStringLiteral("2022-02-02T02:02:02.000Z")});

    // The same prepared statement runs again with new lists.
    batch.addBindValue(QVariantList{4});
    // Binding starts again at the first placeholder after execBatch, so these four lists replace
    // the earlier ones.
    batch.addBindValue(QVariantList{QStringLiteral("d")});
    // A null inside a list is an ordinary element; the row is inserted with no stamp.
    batch.addBindValue(QVariantList{QVariant()});
    batch.addBindValue(QVariantList{false});
    QVERIFY2(batch.execBatch(), qPrintable(batch.lastError().text()));
    // Three rows from the first run and one from the second.
    QCOMPARE(Column(database, QStringLiteral("select count(*) from items")), QVariantList{qlonglong(4)});
}

void SqlCipherQueryTest::RefusesBrokenBatches_data()
{
    QTest::addColumn<QVariantList>("numbers");
    QTest::addColumn<QVariant>("labels");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QVariantList>("stored");

    // Two numbers against one label: the mismatch must be found before the first row is inserted,
    // since nothing may be stored.
    QTest::newRow("uneven lists") << QVariantList{1, 2} << QVariant(QVariantList{QStringLiteral("a")})
                                  << "Parameter lists differ in length" << QVariantList{};
    QTest::newRow("not a list") << QVariantList{1} << QVariant(QStringLiteral("a"))
                                << "Every bound value must be a list" << QVariantList{};
    // Rows before the failing one stay: a batch is no transaction of its own.
    QTest::newRow("failing row") << QVariantList{1, 2, 3}
                                 << QVariant(QVariantList{QStringLiteral("a"), QStringLiteral("a"),
                                                          QStringLiteral("c")})
                                 << "UNIQUE constraint failed: items.label" << QVariantList{qlonglong(1)};
}

void SqlCipherQueryTest::RefusesBrokenBatches()
{
    QFETCH(QVariantList, numbers);
    QFETCH(QVariant, labels);
    QFETCH(QString, error);
    QFETCH(QVariantList, stored);

    QSqlQuery batch(scoped_->Database());
    QVERIFY(batch.prepare(QStringLiteral("insert into items(number, label) values(?, ?)")));
    batch.addBindValue(numbers);
    batch.addBindValue(labels);
    QVERIFY(!batch.execBatch());
    QVERIFY2(batch.lastError().databaseText().contains(error), qPrintable(batch.lastError().text()));
    QCOMPARE(batch.lastError().type(), QSqlError::StatementError);
    // In the failing row's case 1 with "a" is inserted, 2 with "a" breaks the unique label, and
    // the batch stops there. Had it gone on, 3 with "c" would be in the list too.
    QCOMPARE(Column(scoped_->Database(), QStringLiteral("select number from items order by id")), stored);
}

void SqlCipherQueryTest::TransactionsCommitOrRollBack_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<qlonglong>("rows");

    QTest::newRow("commit") << "commit" << qlonglong(2);
    QTest::newRow("roll back") << "rollback" << qlonglong(0);
    // SQLite rolls an unfinished transaction back when its connection closes, so no row is left.
    QTest::newRow("closed before commit") << "close" << qlonglong(0);
}

void SqlCipherQueryTest::TransactionsCommitOrRollBack()
{
    QFETCH(QString, ending);
    QFETCH(qlonglong, rows);

    // This handle shares its connection with scoped_, so closing it in the last case closes the
    // connection for both.
    QSqlDatabase database = scoped_->Database();
    QVERIFY(database.transaction());
    QVERIFY(ExecuteAll(database, {QStringLiteral("insert into items(number) values(1)"),
                                  QStringLiteral("insert into items(number) values(2)")}));
    // A second connection sees nothing of an open transaction.
    ScopedDatabase other(CipherDriver(), path_, kPassword);
    QVERIFY(other.Open());
    // Column's query is gone once it returns, so the second connection keeps no read lock that
    // could block the commit below.
    QCOMPARE(Column(other.Database(), QStringLiteral("select count(*) from items")),
             QVariantList{qlonglong(0)});

    if (ending == QLatin1String("commit"))
        QVERIFY(database.commit());
    else if (ending == QLatin1String("rollback"))
        QVERIFY(database.rollback());
    else
        database.close();
    // The count comes from the second connection, so it shows what reached the file: 2 after a
    // commit, 0 after a rollback or a close.
    QCOMPARE(Column(other.Database(), QStringLiteral("select count(*) from items")), QVariantList{rows});

    // Nothing is left open: a commit without a transaction is an error.
    if (database.isOpen()) {
        // The commit or rollback above has ended the transaction, so another commit has nothing to
        // finish. The closed case skips this because its connection can no longer be asked.
        QVERIFY(!database.commit());
        QCOMPARE(database.lastError().type(), QSqlError::TransactionError);
        QVERIFY(database.lastError().databaseText().contains(QLatin1String("no transaction is active")));
    }
}

void SqlCipherQueryTest::ReportsTheLastInsertedRow_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QVariant>("id");  // invalid when the statement inserted nothing

    // Two rows exist beforehand, so the expected id 3 cannot be confused with a count of what this
    // statement inserted.
    QTest::newRow("insert")
        << QStringList{QStringLiteral("insert into items(number, label) values(1, 'one')"),
                       QStringLiteral("insert into items(number, label) values(2, 'two')")}
        << "insert into items(number) values(3)" << QVariant(qlonglong(3));
    // The label repeats and the insert fails. SQLite's last row id would still be 1 from the
    // earlier insert, and the query must not pass that off as its own.
    QTest::newRow("failed insert after an insert")
        << QStringList{QStringLiteral("insert into items(label) values('one')")}
        << "insert into items(label) values('one')" << QVariant();
    // An update inserts nothing, so the id left over from the insert before it must not be
    // reported either.
    QTest::newRow("update after an insert")
        << QStringList{QStringLiteral("insert into items(number) values(1)")} << "update items set number = 2"
        << QVariant();
    // Both inserts produce row id 1, so a driver that looked for a change in the last row id would
    // miss the second one.
    QTest::newRow("same row id in another table")
        << QStringList{QStringLiteral("insert into items(number) values(1)")}
        << "insert into others(label) values('x')" << QVariant(qlonglong(1));
    // Replace deletes the old row 7 and inserts a new one with the same id, which counts as an
    // insert.
    QTest::newRow("replace") << QStringList{QStringLiteral("insert into others(id, label) values(7, 'x')")}
                             << "replace into others(id, label) values(7, 'y')" << QVariant(qlonglong(7));
}

void SqlCipherQueryTest::ReportsTheLastInsertedRow()
{
    QFETCH(QStringList, before);
    QFETCH(QString, statement);
    QFETCH(QVariant, id);

    QVERIFY(ExecuteAll(scoped_->Database(), before));
    QSqlQuery query(scoped_->Database());
    // The result is not checked because the failed insert row expects a failure here; the id below
    // is what counts.
    query.exec(statement);
    // Validity is compared by itself, so rows that expect no id need no value to compare with.
    QCOMPARE(query.lastInsertId().isValid(), id.isValid());
    if (id.isValid())
        QCOMPARE(query.lastInsertId(), id);
}

void SqlCipherQueryTest::ReportsErrors_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("driver_text");
    QTest::addColumn<QString>("database_text");
    QTest::addColumn<QString>("code");  // SQLite's extended result code, when it has one

    QTest::newRow("syntax") << "selec 1" << QVariantList{} << "Unable to execute statement"
                            << "near \"selec\": syntax error"
                            << "1";
    QTest::newRow("missing table") << "select * from missing" << QVariantList{}
                                   << "Unable to execute statement"
                                   << "no such table: missing"
                                   << "1";
    // Two values for one placeholder make the test run the insert twice: the first stores id 1 and
    // the second repeats it. 1555 is SQLITE_CONSTRAINT_PRIMARYKEY, that is 19 + 6 * 256, where the
    // basic code would be 19.
    QTest::newRow("constraint") << "insert into others(id) values(?)" << QVariantList{1, 1}
                                << "Unable to execute statement"
                                << "UNIQUE constraint failed: others.id"
                                << "1555";
    // The argument is the smallest signed 64-bit number, which has no positive counterpart. The
    // statement prepares without complaint and fails when its row is computed, hence the fetch
    // error.
    QTest::newRow("failing select") << "select abs(-9223372036854775807 - 1)" << QVariantList{}
                                    << "Unable to fetch row"
                                    << "integer overflow"
                                    << "1";
    // The expected code is empty here and in the rows below, as these errors are not reported with
    // an SQLite result code.
    QTest::newRow("two statements") << "select 1; select 2" << QVariantList{} << "Unable to execute statement"
                                    << "Unable to execute multiple statements at a time"
                                    << "";
    QTest::newRow("too few values") << "insert into others(id, label) values(?, ?)" << QVariantList{1}
                                    << "Unable to bind parameters"
                                    << "Parameter count mismatch"
                                    << "";
    QTest::newRow("unsupported type") << "insert into others(label) values(?)"
                                      << QVariantList{QVariant(QPoint(1, 2))} << "Unable to bind parameters"
                                      << "Unsupported value type at parameter 1"
                                      << "";
    // The largest unsigned value, 18446744073709551615, is above the signed maximum of
    // 9223372036854775807 and must be refused, not wrapped to -1.
    QTest::newRow("unsigned beyond 64 bits")
        << "insert into others(label) values(?)" << QVariantList{std::numeric_limits<qulonglong>::max()}
        << "Unable to bind parameters"
        << "Unsupported value type at parameter 1"
        << "";
}

void SqlCipherQueryTest::ReportsErrors()
{
    QFETCH(QString, statement);
    QFETCH(QVariantList, values);
    QFETCH(QString, driver_text);
    QFETCH(QString, database_text);
    QFETCH(QString, code);

    QSqlQuery query(scoped_->Database());
    // A statement that fails to prepare, such as the syntax row, leaves ran false and skips the
    // loop, so the error examined below is the one from prepare.
    bool ran = query.prepare(statement);
    // Values beyond the statement's placeholders run it once more (the constraint row).
    const int placeholders = statement.count(QLatin1Char('?'));
    // With one placeholder and two values the loop runs at start 0 and 1. With no values, qMax
    // still gives one run, and the step of at least 1 keeps the loop moving when there are no
    // placeholders. With two placeholders and one value, mid returns the single value and exec is
    // left to report the shortage.
    for (int start = 0; ran && start < qMax(values.size(), 1); start += qMax(placeholders, 1)) {
        for (const QVariant& value : values.mid(start, qMax(placeholders, 1)))
            query.addBindValue(value);
        ran = query.exec();
    }
    QVERIFY(!ran);
    const QSqlError error = query.lastError();
    QCOMPARE(error.type(), QSqlError::StatementError);
    QCOMPARE(error.driverText(), driver_text);
    QCOMPARE(error.databaseText(), database_text);
    QCOMPARE(error.nativeErrorCode(), code);
    // A query that failed must not look as if it had a result to read.
    QVERIFY(!query.isActive());
}

void SqlCipherQueryTest::MovesThroughRows()
{
    QSqlDatabase database = scoped_->Database();
    // One transaction around the 25 inserts spares a separate commit for each row.
    QVERIFY(database.transaction());
    QSqlQuery insert(database);
    QVERIFY(insert.prepare(QStringLiteral("insert into items(number) values(?)")));
    for (int number = 0; number < 25; ++number) {
        insert.addBindValue(number);
        QVERIFY(insert.exec());
    }
    QVERIFY(database.commit());

    QSqlQuery query(database);
    QVERIFY(query.exec(QStringLiteral("select number, label from items order by number")));
    QCOMPARE(query.record().count(), 2);
    QCOMPARE(query.record().fieldName(0), QStringLiteral("number"));
    QCOMPARE(query.record().indexOf(QStringLiteral("label")), 1);
    // Rows are ordered by number, so each position equals its number: the last is 24 and position
    // 10 holds 10. SQLite steps through a result forwards, so going back from 24 to 10 tests the
    // driver's own handling of rows already passed.
    QVERIFY(query.last());
    QCOMPARE(query.value(0).toInt(), 24);
    QVERIFY(query.seek(10));
    QCOMPARE(query.value(QStringLiteral("number")).toInt(), 10);
    QVERIFY(query.previous());
    QCOMPARE(query.value(0).toInt(), 9);
    QVERIFY(query.first());
    QCOMPARE(query.value(0).toInt(), 0);
    // The inserts gave no label, so column 1 is null in the first row.
    QVERIFY(query.isNull(1));
    // The 25 rows have positions 0 to 24, so 25 is the first one past the end.
    QVERIFY(!query.seek(25));

    QSqlQuery forward(database);
    // This has to be set before exec, which decides how the result will be read.
    forward.setForwardOnly(true);
    QVERIFY(forward.exec(QStringLiteral("select number from items order by number")));
    int expected = 0;
    while (forward.next())
        QCOMPARE(forward.value(0).toInt(), expected++);
    // Confirms that the loop saw all the rows and did not end early.
    QCOMPARE(expected, 25);
    QVERIFY(forward.exec(QStringLiteral("select count() from items")));
    // A forward-only query can still reach its last row by stepping ahead, and here the first row
    // is also the last.
    QVERIFY(forward.last());
    QCOMPARE(forward.value(0).toInt(), 25);

    QVERIFY(query.exec(QStringLiteral("select number from items where number > 100")));
    // A select without matches is a success: the query is active, and next and last return false
    // because there is no row to stand on.
    QVERIFY(query.isActive());
    QVERIFY(!query.next());
    QVERIFY(!query.last());
}

void SqlCipherQueryTest::QueryOutlivingItsConnectionFailsCleanly()
{
    QSqlDatabase database = scoped_->Database();
    QVERIFY(ExecuteAll(database, {QStringLiteral("insert into items(number) values(1)"),
                                  QStringLiteral("insert into items(number) values(2)")}));
    QSqlQuery reading(database);
    QVERIFY(reading.exec(QStringLiteral("select number from items order by number")));
    // Stops on the first of two rows, so a further next would succeed on an open connection and
    // its failure below is due to the close.
    QVERIFY(reading.next());
    QSqlQuery prepared(database);
    QVERIFY(prepared.prepare(QStringLiteral("insert into items(number) values(?)")));

    // Closes the connection while one query is partly read and another is prepared but not run;
    // both must then fail without touching the closed database.
    database.close();
    QVERIFY(!reading.next());
    prepared.addBindValue(3);
    QVERIFY(!prepared.exec());

    // The file is intact and opens again.
    QVERIFY(database.open());
    // The reopened connection uses the path and password it was given in init. The list lacks 3,
    // which shows that the insert attempted after the close stored nothing.
    QCOMPARE(Column(database, QStringLiteral("select number from items order by number")),
             (QVariantList{qlonglong(1), qlonglong(2)}));
}
