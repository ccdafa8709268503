/*
 * Opens one faulty file per table row and checks how QXlsx::Document refuses it. The error must
 * contain the row's text and the path of the file, cell A1 must be absent, and all this must take
 * less than ten seconds. The files come from SheetFixtures, which has to have made them before the
 * first row runs.
 */
#include "DamagedSheetTest.h"

#include "SheetFixtures.h"
#include "xlsx/Document.h"

#include <QElapsedTimer>
#include <QTest>

void DamagedSheetTest::initTestCase()
{
    // When this fails, Qt Test runs none of the rows, so missing fixtures do not show up as dozens
    // of wrong error texts. It also makes the files now, outside the stretch that the test times.
    QVERIFY(!SheetFixtures::Folder().isEmpty());
}

void DamagedSheetTest::GivesNoCellsAndSaysWhy_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("error");  // a part of the error text

    // The file name doubles as the name of the row, so a failure points straight at the file.
    auto row = [](const char* file, const char* error) {
        QTest::newRow(file) << QString::fromLatin1(file) << QString::fromLatin1(error);
    };
    // Not a zip archive at all.
    row("no_such_file.xlsx", "no such file");
    row(".", "not a zip archive");  // the fixture folder itself
    row("empty_file.xlsx", "not a zip archive");
    row("csv_renamed.xlsx", "not a zip archive");
    row("truncated.xlsx", "not a zip archive");
    // A zip archive, but no workbook.
    row("plain_zip.xlsx", "missing part _rels/.rels");
    row("many_entries.xlsx", "5000 entries");
    row("no_package_rels.xlsx", "missing part _rels/.rels");
    row("no_workbook_rels.xlsx", "missing part xl/_rels/workbook.xml.rels");
    row("sheet_missing.xlsx", "missing part xl/worksheets/sheet1.xml");
    row("shared_strings_missing.xlsx", "missing part xl/sharedStrings.xml");
    row("escaping_target.xlsx", "points outside the package");
    row("no_sheets.xlsx", "the workbook has no sheet");
    // Damaged or oversized parts.
    row("zip_bomb.xlsx", "unpacks to 41943");
    row("lying_size.xlsx", "checksum mismatch");
    row("flipped_byte.xlsx", "checksum mismatch");
    // The words here and in the next two rows are those of QXmlStreamReader itself, so a Qt that
    // phrases them differently breaks these rows and not the reader.
    row("truncated_part.xlsx", "Premature end of document");
    row("invalid_utf8.xlsx", "incorrectly encoded");
    row("overlong_utf8.xlsx", "incorrectly encoded");
    row("deep_nesting.xlsx", "nested deeper than 64");
    // The error is about the declaration and not about an entity: the part is refused for having
    // one at all.
    row("entity_expansion.xlsx", "document type declaration");
    row("too_many_cells.xlsx", "more than 1048576 cells");
    row("too_many_shared_strings.xlsx", "more than 1048576 shared strings");
    // Start tags that would keep the XML parser busy for minutes.
    row("many_attributes.xlsx", "a start tag at byte 0 carries more than 64 attributes");
    row("many_namespaces.xlsx", "more than 64 namespace declarations in scope");
    row("ebcdic_many_attributes.xlsx", "declares the encoding \"IBM037\"");
    // Cells that cannot be.
    row("shared_index_out_of_range.xlsx", "names shared string 0 of 0");
    // Eight strings have the indexes 0 to 7, so both 99 here and -1 in the next row are outside.
    row("shared_index_past_end.xlsx", "names shared string 99 of 8");
    row("shared_index_negative.xlsx", "names shared string -1 of 8");
    // These references match the refused texts of CellReferenceTest; here one bad reference has to
    // cost the document all its cells.
    row("bad_ref_A0.xlsx", "invalid cell reference \"A0\"");
    row("bad_ref_XFE1.xlsx", "invalid cell reference \"XFE1\"");
    row("bad_ref_A1048577.xlsx", "invalid cell reference \"A1048577\"");
    row("bad_ref_negative.xlsx", "invalid cell reference \"-1\"");
    row("bad_ref_lower_case.xlsx", "invalid cell reference \"a1\"");
    row("bad_ref_leading_zero.xlsx", "invalid cell reference \"A01\"");
    row("bad_ref_absolute.xlsx", "invalid cell reference \"$A$1\"");
    row("bad_row_zero.xlsx", "row number \"0\" outside the sheet");
    row("bad_row_negative.xlsx", "row number \"-3\" outside the sheet");
    row("bad_row_past_end.xlsx", "row number \"1048577\" outside the sheet");
    row("bad_row_text.xlsx", "row number \"x\" outside the sheet");
    row("past_last_column.xlsx", "row 1 runs past the last column");
    // The digits before the x must not be taken as the number; the whole text has to convert.
    row("not_a_number.xlsx", "cell A1 holds \"13812345678x\", which is no number");
    row("bad_boolean.xlsx", "which is no boolean");
    row("unknown_type.xlsx", "unknown type \"zz\"");
}

void DamagedSheetTest::GivesNoCellsAndSaysWhy()
{
    QFETCH(QString, file);
    QFETCH(QString, error);

    QElapsedTimer timer;
    timer.start();
    const QString path = SheetFixtures::Path(file);
    // Nothing is called between construction and errorString(), so a failed read must be reported
    // without any further step by the caller.
    const QXlsx::Document document(path);
    QVERIFY2(document.errorString().contains(error), qPrintable(document.errorString()));
    // The full path has to be in the message, not just the name of the file.
    QVERIFY(document.errorString().contains(path));
    // Every one of these has an A1 or would have had one.
    QVERIFY(!document.cellAt(1, 1));
    // Taken after the checks above, so the limit covers opening, reading and refusing. The rows
    // with overloaded start tags are the ones most likely to exceed it.
    QVERIFY2(timer.elapsed() < 10000, "a hostile file is refused quickly");
}
