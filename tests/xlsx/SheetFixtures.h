#pragma once

#include <QJsonObject>
#include <QString>

// Sheets written by real spreadsheet writers for these tests, and what a
// real reader sees in a workbook. Both run Debian's python3 with openpyxl
// and XlsxWriter.
namespace SheetFixtures {

// The folder holding every sheet of make_sheets.py, made on first use in the
// sandbox's temporary folder; empty when they could not be made.
QString Folder();

// The path of one of those sheets.
QString Path(const QString& name);

// What openpyxl reads from the workbook at `path` (see dump_sheet.py);
// empty when it cannot read it, with its complaint in `error`.
QJsonObject ReadWithOpenpyxl(const QString& path, QString* error = nullptr);

}  // namespace SheetFixtures
