/*
 * Parses the XML of one worksheet into cells in a single forward pass: ReadWorksheet finds
 * <sheetData>, ReadSheetData walks its rows and works out each cell's position, and ReadCellValue
 * turns the cell's text into a typed value. The helpers share one PartXmlReader and report trouble
 * by calling Fail on it instead of returning a status. Callers therefore ask Failed() before they
 * use a value, and Finish() gives the final verdict.
 */
#include "WorksheetPart.h"

#include "PartXmlReader.h"
#include "ReadLimits.h"
#include "SheetLimits.h"
#include "StringItem.h"

#include <cmath>

namespace QXlsx::detail {

namespace {

// Whole numbers come back as qlonglong, so that their text is all their
// digits: a phone number kept as a number reads as "13812345678", never with
// an exponent or ".0". Digits are taken exactly where they fit; a double
// that is whole becomes qlonglong where it holds every digit (up to 2^53).
bool ParseNumber(const QString& text, QVariant& value)
{
    bool ok = false;
    // Integers are tried first because a double would round long ones: "9007199254740993" stays
    // exact here but would end in 2 as a double.
    const qlonglong whole = text.toLongLong(&ok);
    if (ok) {
        value = whole;
        return true;
    }
    const double number = text.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return false;
    constexpr double kExactWholeLimit = 9007199254740992.0;  // 2^53
    if (std::floor(number) == number && std::fabs(number) <= kExactWholeLimit)
        value = qlonglong(number);
    else
        value = number;
    return true;
}

// The value of the <c> element open in `xml`, by its type attribute.
QVariant ReadCellValue(PartXmlReader& xml, const QStringList& sharedStrings, const QString& reference)
{
    const QString type = xml.Attribute(QLatin1String("t"));
    QString valueText;
    bool hasValue = false;
    QString inlineText;
    bool hasInline = false;
    // The depth of <c> itself; NextChild is given it so that the loop keeps to this cell's
    // children.
    const int cell = xml.Depth();
    while (xml.NextChild(cell)) {
        if (xml.NameIs(QLatin1String("v"))) {
            valueText = xml.ReadText();
            // An empty <v> counts as no value, so the cell comes back as a null QVariant instead
            // of failing as a bad number.
            hasValue = !valueText.isEmpty();
        } else if (xml.NameIs(QLatin1String("is"))) {
            inlineText = ReadStringItem(xml);
            hasInline = true;
        }
    }
    if (xml.Failed())
        return {};

    // Has to come before the hasValue test: the text of this type sits in <is>, and such a cell
    // normally has no <v>.
    if (type == QLatin1String("inlineStr"))
        return hasInline ? QVariant(inlineText) : QVariant();
    if (!hasValue)
        return {};
    if (type.isEmpty() || type == QLatin1String("n")) {
        QVariant number;
        // On failure `number` is still null; the caller sees the recorded failure and drops it.
        // Messages quote at most 40 characters of the file's text.
        if (!ParseNumber(valueText, number))
            xml.Fail(QStringLiteral("cell %1 holds \"%2\", which is no number")
                         .arg(reference, valueText.left(40)));
        return number;
    }
    if (type == QLatin1String("s")) {
        bool ok = false;
        const uint index = valueText.toUInt(&ok);
        // With 3 shared strings the indexes 0 to 2 are valid and "3" is refused. "-1" already
        // fails in toUInt.
        if (!ok || index >= uint(sharedStrings.size())) {
            xml.Fail(QStringLiteral("cell %1 names shared string %2 of %3")
                         .arg(reference, valueText.left(40))
                         .arg(sharedStrings.size()));
            return {};
        }
        return sharedStrings.at(int(index));
    }
    if (type == QLatin1String("b")) {
        if (valueText == QLatin1String("1"))
            return true;
        if (valueText == QLatin1String("0"))
            return false;
        xml.Fail(
            QStringLiteral("cell %1 holds \"%2\", which is no boolean").arg(reference, valueText.left(40)));
        return {};
    }
    // A formula's text result, an error code ("#N/A") or an ISO 8601 date: as written.
    if (type == QLatin1String("str") || type == QLatin1String("e") || type == QLatin1String("d"))
        return UnescapeText(valueText);
    xml.Fail(QStringLiteral("cell %1 has an unknown type \"%2\"").arg(reference, type.left(40)));
    return {};
}

QString ColumnName(int column)
{
    // Letters come out last first, in a base 26 that has no zero, hence the "- 1" in both places.
    // For 28: 27 % 26 = 1 gives B, then 27 / 26 = 1 gives A, so the name is "AB". Zero or less
    // gives an empty name.
    QString name;
    for (; column > 0; column = (column - 1) / 26)
        name.prepend(QChar(u'A' + (column - 1) % 26));
    return name;
}

// The rows of the <sheetData> element open in `xml`. Row and cell references
// may be left out; they then follow the previous row or cell.
void ReadSheetData(PartXmlReader& xml, const QStringList& sharedStrings, SheetCells& cells)
{
    const int sheetData = xml.Depth();
    int cellCount = 0;
    int previousRow = 0;
    while (xml.NextChild(sheetData)) {
        if (!xml.NameIs(QLatin1String("row")))
            continue;
        const QString rowText = xml.Attribute(QLatin1String("r"));
        bool ok = true;
        // A row without a number follows the one before it, and the first is 1, as previousRow
        // starts at 0. `ok` stays true in that case because nothing is parsed.
        const int row = rowText.isEmpty() ? previousRow + 1 : rowText.toInt(&ok);
        if (!ok || row < 1 || row > kMaxRow) {
            xml.Fail(QStringLiteral("row number \"%1\" outside the sheet").arg(rowText.left(40)));
            return;
        }
        previousRow = row;
        int previousColumn = 0;
        const int rowDepth = xml.Depth();
        while (xml.NextChild(rowDepth)) {
            if (!xml.NameIs(QLatin1String("c")))
                continue;
            QString reference = xml.Attribute(QLatin1String("r"));
            int cellRow = row;
            // The position for a cell without a reference; ParseCellReference replaces both values
            // when there is one. After "C5" in row 5, a cell without a reference becomes D5.
            int column = previousColumn + 1;
            if (reference.isEmpty()) {
                if (column > kMaxColumn) {
                    xml.Fail(QStringLiteral("row %1 runs past the last column").arg(row));
                    return;
                }
                reference = ColumnName(column) + QString::number(row);
            } else if (!ParseCellReference(QStringView(reference), cellRow, column)) {
                xml.Fail(QStringLiteral("invalid cell reference \"%1\"").arg(reference.left(40)));
                return;
            }
            previousColumn = column;
            // Counted before the value is read, so empty cells use up the limit as well.
            if (++cellCount > kMaxCells) {
                xml.Fail(QStringLiteral("more than %1 cells").arg(kMaxCells));
                return;
            }
            const QVariant value = ReadCellValue(xml, sharedStrings, reference);
            // Checked before Put so that the null value of a refused cell is not stored.
            if (xml.Failed())
                return;
            cells.Put(cellRow, column, value);
        }
    }
}

}  // namespace

bool ReadWorksheet(const QByteArray& bytes, const QString& partName, const QStringList& sharedStrings,
                   SheetCells& cells, QString& error)
{
    cells.Clear();
    PartXmlReader xml(bytes, partName);
    if (xml.EnterRoot(QLatin1String("worksheet"))) {
        // The root element is at depth 1, so this visits the direct children of <worksheet>.
        while (xml.NextChild(1)) {
            if (xml.NameIs(QLatin1String("sheetData")))
                ReadSheetData(xml, sharedStrings, cells);
        }
    }
    if (!xml.Finish(error)) {
        // Cells read before the failure are dropped, so a caller does not get half a sheet.
        cells.Clear();
        return false;
    }
    return true;
}

}  // namespace QXlsx::detail
