/*
 * Writes workbooks with QXlsx::Document and checks the files and the document's behaviour. The
 * template is read back twice, by QXlsx::Document and by openpyxl, so a mistake shared by our
 * writer and reader still shows. Other tests cover failed saves, refused values, the longest text,
 * the address of a rewritten cell and documents that were read from a file. Each test works in a
 * temporary folder of its own, which init() makes and cleanup() deletes.
 */
#include "TemplateWriteTest.h"

#include "SheetFixtures.h"
#include "xlsx/Document.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

// For the Chinese literals, which are UTF-8 in the source.
QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Both pointers refer to string literals, so nothing here owns memory.
struct TemplateCell {
    const char* reference;
    const char* text;
};

// The member template, in the order the import form writes it.
const TemplateCell kTemplate[] = {
    {"A1", "姓名"},        {"B1", "手机号"}, {"A2", "张三"},
    {"B2", "11111111111"}, {"A3", "李四"},   {"B3", "22222222222"},
};

// Stops at the first refused cell, leaving the ones before it written.
bool WriteTemplate(QXlsx::Document& document)
{
    for (const TemplateCell& cell : kTemplate) {
        if (!document.write(QXlsx::CellReference(QString::fromLatin1(cell.reference)), S(cell.text),
                            QXlsx::Format()))
            return false;
    }
    return true;
}

}  // namespace

// Qt Test calls this before every test and every data row, so no file from one row is seen by the
// next.
void TemplateWriteTest::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
}

void TemplateWriteTest::cleanup()
{
    // Destroying the QTemporaryDir deletes the folder with all that is in it, also after a failed
    // test.
    folder_.reset();
}

void TemplateWriteTest::WritesTheMemberTemplate()
{
    // Chinese names for the folder and the file check that the path survives saving and reading,
    // and being passed to Python.
    QVERIFY(QDir(folder_->path()).mkdir(S("下载")));
    const QString path = folder_->filePath(S("下载/机构成员批量导入模板.xlsx"));
    {
        // The block destroys the writing document, so what is read below can come only from the
        // file.
        QXlsx::Document document;
        QVERIFY(WriteTemplate(document));
        QVERIFY2(document.saveAs(path), qPrintable(document.errorString()));
        QCOMPARE(document.errorString(), QString());
    }

    const QXlsx::Document ours(path);
    QCOMPARE(ours.errorString(), QString());
    for (const TemplateCell& cell : kTemplate) {
        const QXlsx::CellReference reference(QString::fromLatin1(cell.reference));
        QXlsx::Cell* read = ours.cellAt(reference.row(), reference.column());
        QVERIFY2(read, cell.reference);
        QCOMPARE(read->value(), QVariant(S(cell.text)));
    }
    // C1 and A4 lie just outside the two columns and three rows of the template.
    QVERIFY(!ours.cellAt(1, 3));
    QVERIFY(!ours.cellAt(4, 1));

    QString complaint;
    const QJsonObject theirs = SheetFixtures::ReadWithOpenpyxl(path, &complaint);
    // An empty object means that openpyxl could not read the file; its complaint is then the
    // failure message.
    QVERIFY2(!theirs.isEmpty(), qPrintable(complaint));
    QCOMPARE(theirs.value(QStringLiteral("sheet_names")).toArray().size(), 1);
    const QString sheetName = theirs.value(QStringLiteral("active")).toString();
    const QJsonObject sheet = theirs.value(QStringLiteral("sheets")).toObject().value(sheetName).toObject();
    // No column may have a width of its own.
    QCOMPARE(sheet.value(QStringLiteral("column_widths")).toArray(), QJsonArray());
    const QJsonObject cells = sheet.value(QStringLiteral("cells")).toObject();
    // With the loop below, this proves there are exactly these six cells and no extra ones.
    QCOMPARE(cells.size(), int(std::size(kTemplate)));
    for (const TemplateCell& cell : kTemplate) {
        const QJsonObject read = cells.value(QString::fromLatin1(cell.reference)).toObject();
        QCOMPARE(read.value(QStringLiteral("type")).toString(), QStringLiteral("s"));  // text, not a number
        QCOMPARE(read.value(QStringLiteral("value")).toString(), S(cell.text));
        // A default Format must leave no style on the cell.
        QCOMPARE(read.value(QStringLiteral("styled")).toBool(), false);
    }
}

void TemplateWriteTest::ReplacesAnExistingFileWhole()
{
    const QString path = folder_->filePath(S("模板.xlsx"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // Far more bytes than six cells need. A zip reader looks for the directory at the end of the
    // file, so old bytes left behind the new ones would spoil the workbook.
    old.write(QByteArray(100000, 'x'));
    old.close();

    QXlsx::Document document;
    QVERIFY(WriteTemplate(document));
    QVERIFY2(document.saveAs(path), qPrintable(document.errorString()));

    const QXlsx::Document read(path);
    QCOMPARE(read.errorString(), QString());
    // Row 3, column 2 is B3, the last cell of the template.
    QVERIFY(read.cellAt(3, 2));
    QCOMPARE(read.cellAt(3, 2)->value().toString(), QStringLiteral("22222222222"));
    QVERIFY(!SheetFixtures::ReadWithOpenpyxl(path).isEmpty());
}

void TemplateWriteTest::FailedSaveLeavesNothing_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::newRow("into a missing folder") << S("没有的文件夹/模板.xlsx");
    // The path names a folder that exists, so it cannot be replaced by a file.
    QTest::newRow("onto a folder") << S("已有文件夹");
    QTest::newRow("empty name") << QString();
}

void TemplateWriteTest::FailedSaveLeavesNothing()
{
    QFETCH(QString, relativePath);
    QDir folder(folder_->path());
    // Made for every row, though only one saves onto it, and before the listing so that it counts
    // as there from the start.
    QVERIFY(folder.mkdir(S("已有文件夹")));
    // Hidden entries are listed too, so that a temporary file left by a failed save would be
    // noticed even if its name starts with a dot.
    const QStringList before = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    QXlsx::Document document;
    QVERIFY(WriteTemplate(document));
    // filePath() of an empty name would give the folder itself, which is the case of another row;
    // a truly empty path has to be passed by hand.
    const QString path = relativePath.isEmpty() ? QString() : folder.filePath(relativePath);
    QVERIFY(!document.saveAs(path));
    QVERIFY(!document.errorString().isEmpty());

    QCOMPARE(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    QVERIFY(QFileInfo(folder.filePath(S("已有文件夹"))).isDir());
    // Nothing may have been put inside the folder either.
    QVERIFY(QDir(folder.filePath(S("已有文件夹"))).isEmpty());
}

void TemplateWriteTest::RefusesWhatACellCannotHold_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QVariant>("value");
    const QVariant text(S("张三"));
    QTest::newRow("row 0") << QStringLiteral("A0") << text;
    QTest::newRow("past the last column") << QStringLiteral("XFE1") << text;
    QTest::newRow("no reference") << QString() << text;
    // Only text can be written: this row and the next three have a valid reference, so the refusal
    // must come from the value.
    QTest::newRow("a number") << QStringLiteral("A1") << QVariant(13812345678LL);
    QTest::newRow("a boolean") << QStringLiteral("A1") << QVariant(true);
    QTest::newRow("a date") << QStringLiteral("A1") << QVariant(QDate(2024, 1, 2));
    QTest::newRow("nothing") << QStringLiteral("A1") << QVariant();
    // 32768 characters, one more than a cell can hold; KeepsTheLongestTextACellHolds checks the
    // other side of the limit.
    QTest::newRow("longer than a cell holds")
        << QStringLiteral("A1") << QVariant(QString(32768, QChar(u'长')));
}

void TemplateWriteTest::RefusesWhatACellCannotHold()
{
    QFETCH(QString, reference);
    QFETCH(QVariant, value);
    QXlsx::Document document;
    QVERIFY(!document.write(QXlsx::CellReference(reference), value, QXlsx::Format()));
    QVERIFY(!document.errorString().isEmpty());
    // For the rows that aim at A1, this shows that the refused value was not stored.
    QVERIFY(!document.cellAt(1, 1));
    // A refused write leaves the document as it was: it still saves.
    QVERIFY(document.write(QXlsx::CellReference(QStringLiteral("B2")), S("李四"), QXlsx::Format()));
    QVERIFY(document.saveAs(folder_->filePath(QStringLiteral("after-refusal.xlsx"))));
}

void TemplateWriteTest::KeepsTheLongestTextACellHolds()
{
    // The limit counts characters, not bytes: each of these takes three bytes in UTF-8, 98301 in
    // all.
    const QString longest(32767, QChar(u'长'));
    const QString path = folder_->filePath(QStringLiteral("long.xlsx"));
    QXlsx::Document document;
    QVERIFY(document.write(QXlsx::CellReference(QStringLiteral("A1")), longest, QXlsx::Format()));
    QVERIFY2(document.saveAs(path), qPrintable(document.errorString()));

    const QXlsx::Document read(path);
    QVERIFY(read.cellAt(1, 1));
    QCOMPARE(read.cellAt(1, 1)->value().toString(), longest);
}

void TemplateWriteTest::RewritingACellKeepsItsAddress()
{
    QXlsx::Document document;
    QVERIFY(document.write(QXlsx::CellReference(QStringLiteral("A2")), S("张三"), QXlsx::Format()));
    // The pointer is kept across the writes below, which is what the test is about.
    QXlsx::Cell* cell = document.cellAt(2, 1);
    QVERIFY(cell);
    // Writes A2 again and adds five other cells; neither may move the cell that the pointer refers
    // to.
    QVERIFY(WriteTemplate(document));
    QVERIFY(document.write(QXlsx::CellReference(QStringLiteral("A2")), S("王五"), QXlsx::Format()));
    // Code that holds a cell from cellAt() can go on using it after later writes, and sees the new
    // value through it.
    QCOMPARE(document.cellAt(2, 1), cell);
    QCOMPARE(cell->value().toString(), S("王五"));
}

void TemplateWriteTest::DocumentReadFromAFileIsNotWritten()
{
    const QString path = folder_->filePath(QStringLiteral("read.xlsx"));
    {
        QXlsx::Document document;
        QVERIFY(WriteTemplate(document));
        QVERIFY(document.saveAs(path));
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Kept to prove at the end that the refused save did not touch the file.
    const QByteArray bytes = file.readAll();
    file.close();

    QXlsx::Document read(path);
    // A document that was opened from a file is for reading only: write() and saveAs() must both
    // refuse, even for a valid cell and the file's own path.
    QVERIFY(!read.write(QXlsx::CellReference(QStringLiteral("A2")), S("王五"), QXlsx::Format()));
    // The refused write must not show in memory either: A2 keeps its old text.
    QCOMPARE(read.cellAt(2, 1)->value().toString(), S("张三"));
    QVERIFY(!read.saveAs(path));
    QVERIFY(!read.errorString().isEmpty());
    // The file was closed above, so opening it again reads from the start.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
}
