#pragma once

#include <QByteArray>
#include <QString>

namespace QXlsx::detail {

// From the workbook part: the relationship id of its current sheet, the one
// a spreadsheet program shows on opening (the active tab, else the first).
bool ReadCurrentSheetId(const QByteArray& bytes, const QString& partName, QString& relationshipId,
                        QString& error);

}  // namespace QXlsx::detail
