#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace QXlsx::detail {

// The shared strings table of a workbook, in index order; at most
// kMaxSharedStrings items.
bool ReadSharedStrings(const QByteArray& bytes, const QString& partName, QStringList& strings,
                       QString& error);

}  // namespace QXlsx::detail
