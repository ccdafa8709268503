// The member import's reading of a sheet from an .xlsx file: the zip
// container, the package relationships, the workbook, the shared strings
// and the worksheet, all bounded against hostile files. The zip's checksums
// keep nearly every mutation away from the XML inside, so the input is also
// read as a worksheet part itself: its encoding, the markup scan, the XML
// parser and the cells.
#include "xlsx/WorkbookReader.h"
#include "xlsx/WorksheetPart.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryFile>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The reader takes a path, as the import gives it the chosen file.
    static QTemporaryFile file;
    static const bool opened = file.open();
    if (!opened)
        return 0;
    file.resize(0);
    file.seek(0);
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.flush();
    QXlsx::detail::SheetCells cells;
    QString error;
    QXlsx::detail::ReadCurrentSheet(file.fileName(), cells, error);

    static const QStringList sharedStrings{QStringLiteral("姓名"), QStringLiteral("手机号")};
    const QByteArray part = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    QXlsx::detail::ReadWorksheet(part, QStringLiteral("xl/worksheets/sheet1.xml"), sharedStrings, cells,
                                 error);
    return 0;
}
