/*
 * Reads workbooks through QXlsx::Document and compares single cells with tables. ReadsCellValues
 * checks the type, the value and the text of cells that exist; MissingCellsAreNull checks that
 * positions without a cell give null and no error; ReadsOnlyTheCurrentSheet checks which sheet's
 * cells are given. Each test opens its file anew for every row, from the folder that initTestCase
 * makes sure of.
 */
#include "SheetReadTest.h"

#include "SheetFixtures.h"
#include "xlsx/Document.h"

#include <QFileInfo>
#include <QTest>

namespace {

// For the Chinese literals, which are UTF-8 in the source.
QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

}  // namespace

void SheetReadTest::initTestCase()
{
    // Without the folder no file would exist and ReadsCellValues would skip its rows instead of
    // failing, so the run has to stop here.
    QVERIFY(!SheetFixtures::Folder().isEmpty());
}

void SheetReadTest::ReadsCellValues_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QVariant>("value");  // null: the cell is there but holds nothing
    QTest::addColumn<QString>("text");    // what the import takes from it

    const QString inline_ = QStringLiteral("members_inline.xlsx");
    const QString shared = QStringLiteral("members_shared.xlsx");
    const QString implied = QStringLiteral("implied_refs.xlsx");
    // Names each row after file and cell, such as "members_inline.xlsx A1". The value and the text
    // are given apart because a number's text is part of what is tested.
    auto row = [](const QString& file, const char* cell, const QVariant& value, const QString& text) {
        QTest::addRow("%s %s", qPrintable(file), cell) << file << QString::fromLatin1(cell) << value << text;
    };

    // Inline strings (openpyxl writes every text so).
    row(inline_, "A1", S("姓名"), S("姓名"));
    row(inline_, "B1", S("手机号"), S("手机号"));
    row(inline_, "A2", S("张三"), S("张三"));
    row(inline_, "B2", S("13812345678"), S("13812345678"));
    // Spaces at both ends belong to the text and must not be trimmed.
    row(inline_, "A6", S("  前后空格  "), S("  前后空格  "));
    row(inline_, "A7", S("第一行\n第二行"), S("第一行\n第二行"));
    // A phone typed into a spreadsheet is a number: its text has all digits.
    row(inline_, "B3", qlonglong(13912345678), S("13912345678"));
    // Whole numbers are expected as qlonglong, others as double.
    row(inline_, "A5", 1.5, S("1.5"));
    row(inline_, "B5", true, S("true"));
    row(inline_, "C5", qlonglong(-42), S("-42"));
    // Zero is a value: it must not be mistaken for the empty cells below.
    row(inline_, "D5", qlonglong(0), S("0"));
    // Above the largest qlonglong, about 9.22e18, so it stays a double; its text must still be
    // plain digits without an exponent.
    row(inline_, "A10", 1.234567890123457e19, S("12345678901234570000"));
    // An error value comes as its text.
    row(inline_, "A9", S("#N/A"), S("#N/A"));
    // The cell itself must exist, with an invalid QVariant as its value. That differs from a cell
    // that is missing, for which cellAt() gives null.
    row(inline_, "A8", QVariant(), QString());   // a formula without a stored result
    row(inline_, "A11", QVariant(), QString());  // styled, empty

    // Shared strings (XlsxWriter's way), one of them used twice, rich text,
    // escapes of control characters.
    row(shared, "A1", S("姓名"), S("姓名"));
    row(shared, "A2", S("张三"), S("张三"));
    row(shared, "B2", S("13812345678"), S("13812345678"));
    row(shared, "B3", qlonglong(13912345678), S("13912345678"));
    row(shared, "A4", S("张三"), S("张三"));
    row(shared, "A5", S("欧阳修"), S("欧阳修"));
    // The literal is split after \x07 because a hex escape takes in every hex digit that follows,
    // so \x07b would be a single character. The _x0041_ at the end is the cell's real text and
    // must not be decoded to the letter A.
    row(shared, "A6",
        S("a\x07"
          "b_x0041_"),
        S("a\x07"
          "b_x0041_"));
    row(shared, "A7", S("第一行\n第二行"), S("第一行\n第二行"));

    // Rows and cells without references follow the previous ones; phonetic
    // guides are no part of a text.
    row(implied, "A1", qlonglong(1), S("1"));
    row(implied, "B1", S("乙"), S("乙"));
    row(implied, "A5", S("公式结果"), S("公式结果"));
    row(implied, "C6", S("欧阳修"), S("欧阳修"));
    // This is 2^53 + 1, which a double cannot hold: read through one, it would come out as
    // 9007199254740992.
    row(implied, "A7", qlonglong(9007199254740993), S("9007199254740993"));
    row(implied, "B7", qlonglong(13812345678), S("13812345678"));
    row(implied, "C7", qlonglong(13812345678), S("13812345678"));

    row(QStringLiteral("far_corner.xlsx"), "XFD1048576", S("末格"), S("末格"));

    // A worksheet element at the bounds of attributes and namespaces, many
    // declarations one after the other, a sheet in UTF-16.
    row(QStringLiteral("most_attributes.xlsx"), "A2", S("张三"), S("张三"));
    row(QStringLiteral("sibling_declarations.xlsx"), "A2", S("张三"), S("张三"));
    row(QStringLiteral("utf16_sheet.xlsx"), "A2", S("张三"), S("张三"));
    row(QStringLiteral("utf16_sheet.xlsx"), "B3", qlonglong(13912345678), S("13912345678"));

    // The inline sheet as LibreOffice writes it back: shared strings, its
    // formula's result stored.
    const QString libreoffice = QStringLiteral("libreoffice.xlsx");
    row(libreoffice, "A1", S("姓名"), S("姓名"));
    row(libreoffice, "A2", S("张三"), S("张三"));
    row(libreoffice, "B2", S("13812345678"), S("13812345678"));
    row(libreoffice, "B3", qlonglong(13912345678), S("13912345678"));
    // The same cell of the inline sheet, A8, has no value above, since no result was stored there.
    row(libreoffice, "A8", qlonglong(3), S("3"));
}

void SheetReadTest::ReadsCellValues()
{
    QFETCH(QString, file);
    QFETCH(QString, cell);
    QFETCH(QVariant, value);
    QFETCH(QString, text);

    if (!QFileInfo::exists(SheetFixtures::Path(file)))
        QSKIP("made only where its writer (LibreOffice) is installed");
    const QXlsx::Document document(SheetFixtures::Path(file));
    // Compared with an empty text, not just tested, so that a failure prints the error.
    QCOMPARE(document.errorString(), QString());
    const QXlsx::CellReference reference(cell);
    const QXlsx::Cell* read = document.cellAt(reference.row(), reference.column());
    // Must come before the lines below, which use the pointer; a failed QVERIFY leaves the test.
    QVERIFY(read);
    // QVariant can find values of different types equal, such as a qlonglong 3 and a double 3.0,
    // so the type is compared by itself.
    QCOMPARE(read->value().userType(), value.userType());
    QCOMPARE(read->value(), value);
    QCOMPARE(read->value().toString(), text);
}

void SheetReadTest::MissingCellsAreNull_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    const QString inline_ = QStringLiteral("members_inline.xlsx");
    QTest::newRow("a name without a phone") << inline_ << 4 << 2;
    QTest::newRow("a column never written") << inline_ << 1 << 3;
    // Row 11 has a cell that is styled but empty, so row 12 is the first one below it.
    QTest::newRow("below the last row") << inline_ << 12 << 1;
    QTest::newRow("row 0") << inline_ << 0 << 1;
    QTest::newRow("column 0") << inline_ << 1 << 0;
    QTest::newRow("negative") << inline_ << -1 << -1;
    // One past the limits in this row and the next: 1048576 rows and 16384 columns.
    QTest::newRow("past the last row") << inline_ << 1048577 << 1;
    QTest::newRow("past the last column") << inline_ << 1 << 16385;
    QTest::newRow("shared: a column never written") << QStringLiteral("members_shared.xlsx") << 1 << 3;
    // A cell in the last row and column must not bring the ones before it into being.
    QTest::newRow("only the far corner is written") << QStringLiteral("far_corner.xlsx") << 1 << 1;
    QTest::newRow("between implied rows") << QStringLiteral("implied_refs.xlsx") << 2 << 1;
}

void SheetReadTest::MissingCellsAreNull()
{
    QFETCH(QString, file);
    QFETCH(int, row);
    QFETCH(int, column);
    const QXlsx::Document document(SheetFixtures::Path(file));
    // Asking for a cell that is not there is no error; this also shows that the file itself was
    // read, so the null below does not come from a failed read.
    QCOMPARE(document.errorString(), QString());
    QVERIFY(!document.cellAt(row, column));
}

void SheetReadTest::ReadsOnlyTheCurrentSheet_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("a1");
    QTest::newRow("the second sheet is active")
        << QStringLiteral("several_sheets_second_active.xlsx") << S("成员页");
    QTest::newRow("the first sheet is active")
        << QStringLiteral("several_sheets_first_active.xlsx") << S("说明页");
    // The tab number is out of range, yet the read falls back to a sheet of the workbook instead
    // of failing.
    QTest::newRow("the active tab names no sheet") << QStringLiteral("active_tab_past_end.xlsx") << S("姓名");
}

void SheetReadTest::ReadsOnlyTheCurrentSheet()
{
    QFETCH(QString, file);
    QFETCH(QString, a1);
    const QXlsx::Document document(SheetFixtures::Path(file));
    QCOMPARE(document.errorString(), QString());
    // Checked first because the next line uses the pointer.
    QVERIFY(document.cellAt(1, 1));
    QCOMPARE(document.cellAt(1, 1)->value().toString(), a1);
}
