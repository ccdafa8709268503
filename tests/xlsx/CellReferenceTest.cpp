/*
 * Checks how QXlsx::CellReference reads a reference from text. Accepted texts give a row and a
 * column that both count from 1; refused ones give an invalid reference with 0 for both. Each
 * _data method fills the table for the test of the same name.
 */
#include "CellReferenceTest.h"

#include "xlsx/CellReference.h"

#include <QTest>

void CellReferenceTest::ReadsReferencesInsideTheSheet_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("A1") << QStringLiteral("A1") << 1 << 1;
    QTest::newRow("B3") << QStringLiteral("B3") << 3 << 2;
    QTest::newRow("Z9") << QStringLiteral("Z9") << 9 << 26;
    // Column letters are digits in base 26 with A as 1: AA is 1 * 26 + 1 = 27.
    QTest::newRow("AA10") << QStringLiteral("AA10") << 10 << 27;
    QTest::newRow("AZ1") << QStringLiteral("AZ1") << 1 << 52;
    // XFD is 24 * 676 + 6 * 26 + 4 = 16384, the last column; the row is the last one too.
    QTest::newRow("last cell") << QStringLiteral("XFD1048576") << 1048576 << 16384;
}

void CellReferenceTest::ReadsReferencesInsideTheSheet()
{
    QFETCH(QString, text);
    QFETCH(int, row);
    QFETCH(int, column);
    const QXlsx::CellReference reference(text);
    QVERIFY(reference.isValid());
    QCOMPARE(reference.row(), row);
    QCOMPARE(reference.column(), column);
}

void CellReferenceTest::RefusesOtherTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("row 0") << QStringLiteral("A0");
    // XFE is column 16385, one too many.
    QTest::newRow("past the last column") << QStringLiteral("XFE1");
    QTest::newRow("past the last row") << QStringLiteral("A1048577");
    QTest::newRow("four letters") << QStringLiteral("AAAA1");
    // Too big for a 32-bit int, so it must not wrap round into a valid row.
    QTest::newRow("huge row") << QStringLiteral("A99999999999");
    QTest::newRow("negative") << QStringLiteral("-1");
    QTest::newRow("negative row") << QStringLiteral("A-1");
    QTest::newRow("no row") << QStringLiteral("B");
    QTest::newRow("no column") << QStringLiteral("12");
    QTest::newRow("lower case") << QStringLiteral("b3");
    QTest::newRow("absolute") << QStringLiteral("$B$3");
    QTest::newRow("leading zero") << QStringLiteral("B03");
    QTest::newRow("trailing text") << QStringLiteral("B3 ");
    QTest::newRow("range") << QStringLiteral("A1:B3");
    // Unicode counts this A as an upper-case letter, so a test by letter category would let it in;
    // only ASCII letters may pass.
    QTest::newRow("full-width letter") << QStringLiteral("Ａ1");
}

void CellReferenceTest::RefusesOtherTexts()
{
    QFETCH(QString, text);
    const QXlsx::CellReference reference(text);
    QVERIFY(!reference.isValid());
    QCOMPARE(reference.row(), 0);
    QCOMPARE(reference.column(), 0);
}
