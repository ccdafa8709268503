/*
 * Creates small database files with one known row, then opens them with matching and differing
 * keys through the cipher driver, Qt's plain driver and the sqlcipher shell. MakeFile closes its
 * connection before it returns, so a test goes on with a finished file. Reading the known text
 * back shows that a key decrypts the content as well as opening the file. A fresh directory for
 * each test and data row lets the fixed file names be used again.
 */
#include "SqlCipherEncryptionTest.h"

#include "ScopedDatabase.h"

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>

namespace {

// The text is pasted between single quotes in SQL, so it must not contain a quote itself.
const QString kSecretText = QStringLiteral("the-notice-nobody-else-reads");

// Writes a small table into a new file keyed with password (plain when empty).
bool MakeFile(const QString& driver, const QString& path, const QString& password)
{
    // The connection is closed when the function returns, after the result is known, so the caller
    // can read the bytes or open the file anew.
    ScopedDatabase scoped(driver, path, password);
    if (!scoped.Open())
        return false;
    return ExecuteAll(scoped.Database(),
                      {QStringLiteral("create table notes(id integer primary key, body text)"),
                       QStringLiteral("insert into notes(body) values('%1')").arg(kSecretText)});
}

// A failed query and an empty table both give an empty string, so a comparison with kSecretText
// fails for either.
QString ReadBody(QSqlDatabase database)
{
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("select body from notes")) || !query.next())
        return QString();
    return query.value(0).toString();
}

// Runs the sqlcipher shell on path with the given commands on its input.
bool RunShell(const QString& path, const QString& commands, QString* output)
{
    // A missing program counts as a failed run, with the reason left in output for the caller's
    // failure message.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
    if (program.isEmpty()) {
        *output = QStringLiteral("the sqlcipher program is not installed");
        return false;
    }
    QProcess shell;
    shell.start(program, {QStringLiteral("-batch"), path});
    shell.write(commands.toUtf8());
    // The shell reads commands until its input ends; with the channel left open it would wait for
    // more and the call below would run into its time limit.
    shell.closeWriteChannel();
    if (!shell.waitForFinished(60000))
        return false;
    *output = QString::fromUtf8(shell.readAllStandardOutput() + shell.readAllStandardError()).trimmed();
    // A crash or a non-zero exit code is a failure, though output is filled by then. It joins both
    // streams, so a caller finds query results and error messages in the same string.
    return shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0;
}

}  // namespace

void SqlCipherEncryptionTest::init()
{
    // Qt Test calls init before each test function and each data row. Assigning the new directory
    // destroys the previous one along with its files, so names such as file.db start out unused.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

QString SqlCipherEncryptionTest::Path(const QString& name) const
{
    return dir_->filePath(name);
}

void SqlCipherEncryptionTest::FileHoldsNoPlainText()
{
    const QString path = Path(QStringLiteral("keyed.db"));
    QVERIFY(MakeFile(CipherDriver(), path, QStringLiteral("correct horse")));

    const QByteArray bytes = FileBytes(path);
    // FileBytes returns an empty array when it cannot read the file, and that would pass the
    // negative checks below; the size check rules it out.
    QVERIFY(bytes.size() >= 1024);
    QVERIFY(!bytes.startsWith("SQLite format 3"));
    QVERIFY(!bytes.contains(kSecretText.toUtf8()));
    QVERIFY(!bytes.contains("create table notes"));

    // Qt's own driver cannot read it either.
    ScopedDatabase plain(QStringLiteral("QSQLITE"), path);
    // Opening succeeds because SQLite does not read the file until a statement needs it, so the
    // refusal appears at the select.
    QVERIFY(plain.Open());
    QSqlQuery query(plain.Database());
    QVERIFY(!query.exec(QStringLiteral("select body from notes")));
    QVERIFY2(query.lastError().databaseText().contains(QLatin1String("not a database")),
             qPrintable(query.lastError().text()));
}

void SqlCipherEncryptionTest::OpenChecksTheKey_data()
{
    QTest::addColumn<QString>("made_with");  // "-" for a file made by Qt's plain driver
    QTest::addColumn<QString>("opened_with");
    QTest::addColumn<bool>("opens");

    QTest::newRow("the key") << "k3y-of-the-file"
                             << "k3y-of-the-file" << true;
    // The wrong key differs only in the case of its last letter, and the shorter one lacks that
    // letter, so a comparison that ignored case or length would be noticed.
    QTest::newRow("a wrong key") << "k3y-of-the-file"
                                 << "k3y-of-the-filE" << false;
    QTest::newRow("a shorter key") << "k3y-of-the-file"
                                   << "k3y-of-the-fil" << false;
    // An empty password means that no key is given, for an encrypted file here and for a plain one
    // in the last row.
    QTest::newRow("no key") << "k3y-of-the-file"
                            << "" << false;
    QTest::newRow("a plain file, keyed") << "-"
                                         << "k3y-of-the-file" << false;
    QTest::newRow("a plain file, no key") << "-"
                                          << "" << true;
}

void SqlCipherEncryptionTest::OpenChecksTheKey()
{
    QFETCH(QString, made_with);
    QFETCH(QString, opened_with);
    QFETCH(bool, opens);

    const QString path = Path(QStringLiteral("file.db"));
    if (made_with == QLatin1String("-"))
        QVERIFY(MakeFile(QStringLiteral("QSQLITE"), path, QString()));
    else
        QVERIFY(MakeFile(CipherDriver(), path, made_with));
    // Taken before the open under test, so that a refused open can be shown to have changed
    // nothing in the file.
    const QByteArray before = FileBytes(path);

    {
        // This scope closes the connection before the file is compared. The handle and the query
        // are declared after the holder and so are destroyed before it, as its destructor needs.
        ScopedDatabase scoped(CipherDriver(), path, opened_with);
        QCOMPARE(scoped.Open(), opens);
        QSqlDatabase database = scoped.Database();
        if (opens) {
            QCOMPARE(ReadBody(database), kSecretText);
        } else {
            // The failure shows at open, with the reason, not at a later read.
            QVERIFY(!database.isOpen());
            const QSqlError error = database.lastError();
            QCOMPARE(error.type(), QSqlError::ConnectionError);
            QCOMPARE(error.driverText(), QStringLiteral("Error opening database"));
            QVERIFY2(error.databaseText().contains(QLatin1String("encrypted or is not a database")),
                     qPrintable(error.databaseText()));
            QSqlQuery query(database);
            // The expected warning has to be announced before the call that prints it. Qt Test
            // fails the test if it does not arrive.
            QTest::ignoreMessage(QtWarningMsg, "QSqlQuery::exec: database not open");
            QVERIFY(!query.exec(QStringLiteral("select body from notes")));
        }
    }
    if (!opens)
        QVERIFY(FileBytes(path) == before);
}

void SqlCipherEncryptionTest::KeysKeepEveryCharacter_data()
{
    QTest::addColumn<QString>("password");

    QTest::newRow("quotes") << "it's a \"key\"";
    QTest::newRow("statement text") << "x'; PRAGMA key = 'y";
    // Six characters that take 18 bytes in UTF-8, so a length counted in characters would cut the
    // key.
    QTest::newRow("chinese") << QString::fromUtf8("数据库的密码");
    QTest::newRow("29 characters") << "Zq8vT2mW5xR9kL3nB7cY4hJ6pD1sF";
}

void SqlCipherEncryptionTest::KeysKeepEveryCharacter()
{
    QFETCH(QString, password);
    const QString path = Path(QStringLiteral("key.db"));
    QVERIFY(MakeFile(CipherDriver(), path, password));
    {
        // The scope ends this connection before the shortened key is tried on the same file.
        ScopedDatabase same(CipherDriver(), path, password);
        QVERIFY(same.Open());
        QCOMPARE(ReadBody(same.Database()), kSecretText);
    }
    // Only the whole key opens it: nothing of it was cut or read as SQL.
    ScopedDatabase cut(CipherDriver(), path, password.chopped(1));
    QVERIFY(!cut.Open());
}

void SqlCipherEncryptionTest::CommandLineToolReadsOurFiles()
{
    const QString path = Path(QStringLiteral("ours.db"));
    QVERIFY(MakeFile(CipherDriver(), path, QStringLiteral("shell-key")));

    QString output;
    QVERIFY2(RunShell(path, QStringLiteral("PRAGMA key = 'shell-key';\nselect body from notes;\n"), &output),
             qPrintable(output));
    QCOMPARE(output, kSecretText);

    // A false result could also mean that the program is missing, but the successful run above has
    // ruled that out.
    QVERIFY(!RunShell(path, QStringLiteral("select body from notes;\n"), &output));
    QVERIFY2(output.contains(QLatin1String("not a database")), qPrintable(output));
    QVERIFY(!RunShell(path, QStringLiteral("PRAGMA key = 'shell-kez';\nselect body from notes;\n"), &output));
}

void SqlCipherEncryptionTest::OpensFilesOfTheCommandLineTool()
{
    const QString path = Path(QStringLiteral("shell.db"));
    QString output;
    // The shell gets a key and no cipher settings, so the file has its defaults and the driver
    // must use matching ones to open it.
    QVERIFY2(RunShell(path,
                      QStringLiteral("PRAGMA key = 'made-by-shell';\n"
                                     "create table notes(id integer primary key, body text);\n"
                                     "insert into notes(body) values('%1');\n")
                          .arg(kSecretText),
                      &output),
             qPrintable(output));

    // The wrong key, which differs in the case of one letter, goes first, so the right key also
    // shows that a refused attempt leaves the file usable.
    ScopedDatabase wrong(CipherDriver(), path, QStringLiteral("made-by-shelL"));
    QVERIFY(!wrong.Open());
    ScopedDatabase scoped(CipherDriver(), path, QStringLiteral("made-by-shell"));
    QVERIFY2(scoped.Open(), qPrintable(scoped.Database().lastError().text()));
    QCOMPARE(ReadBody(scoped.Database()), kSecretText);
}
