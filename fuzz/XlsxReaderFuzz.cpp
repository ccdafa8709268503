// The member import's reading of a sheet from an .xlsx file: the zip
// container, the package relationships, the workbook, the shared strings
// and the worksheet, all bounded against hostile files.
#include "xlsx/WorkbookReader.h"

#include <QFile>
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
    return 0;
}
