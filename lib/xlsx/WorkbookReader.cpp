/*
 * Follows the links of a package from its root to the cells of one sheet: the package
 * relationships lead to the workbook, the workbook names its current sheet by id, and the
 * workbook's own relationships turn that id into a part. Shared strings are loaded before the
 * worksheet, which needs them to be read. Each step runs only if the one before succeeded, so
 * `error` comes from the step that failed.
 */
#include "WorkbookReader.h"

#include "PackageRelationships.h"
#include "SharedStrings.h"
#include "WorkbookPart.h"
#include "WorksheetPart.h"
#include "ZipArchive.h"

#include <QStringList>

namespace QXlsx::detail {

namespace {

// The first match wins, and null means none. The pointer leads into the vector, so it holds only
// while the vector is neither changed nor destroyed.
const Relationship* FindByKind(const QVector<Relationship>& relationships, QLatin1String kind)
{
    for (const Relationship& relationship : relationships) {
        if (relationship.kind == kind)
            return &relationship;
    }
    return nullptr;
}

const Relationship* FindById(const QVector<Relationship>& relationships, const QString& id)
{
    for (const Relationship& relationship : relationships) {
        if (relationship.id == id)
            return &relationship;
    }
    return nullptr;
}

// The relationships of `sourcePart` ("" for the package itself).
bool ReadRelationshipsOf(const ZipArchive& zip, const QString& sourcePart,
                         QVector<Relationship>& relationships, QString& error)
{
    const QString relsPart = RelationshipsPartOf(sourcePart);
    QByteArray bytes;
    return zip.Read(relsPart, bytes, error) &&
           ReadRelationships(bytes, relsPart, sourcePart, relationships, error);
}

bool ReadParts(const QString& path, SheetCells& cells, QString& error)
{
    ZipArchive zip;
    if (!zip.Open(path, error))
        return false;

    QVector<Relationship> packageRelationships;
    if (!ReadRelationshipsOf(zip, QString(), packageRelationships, error))
        return false;
    const Relationship* workbook = FindByKind(packageRelationships, QLatin1String("officeDocument"));
    if (!workbook) {
        error = QStringLiteral("the package holds no workbook");
        return false;
    }

    // One buffer serves all the parts read here; each is parsed before the next is read into it.
    QByteArray bytes;
    QString sheetId;
    if (!zip.Read(workbook->part, bytes, error) || !ReadCurrentSheetId(bytes, workbook->part, sheetId, error))
        return false;
    // A second vector is needed because `workbook` still points into the first one.
    QVector<Relationship> workbookRelationships;
    if (!ReadRelationshipsOf(zip, workbook->part, workbookRelationships, error))
        return false;
    const Relationship* sheet = FindById(workbookRelationships, sheetId);
    // The id may also lead to another kind of sheet, such as a chart sheet, which has no cells to
    // read.
    if (!sheet || sheet->kind != QLatin1String("worksheet")) {
        error = QStringLiteral("the current sheet (%1) is no worksheet").arg(sheetId);
        return false;
    }

    // A workbook whose strings are all inline has no shared strings part.
    QStringList sharedStrings;
    if (const Relationship* strings = FindByKind(workbookRelationships, QLatin1String("sharedStrings"))) {
        if (!zip.Read(strings->part, bytes, error) ||
            !ReadSharedStrings(bytes, strings->part, sharedStrings, error))
            return false;
    }

    return zip.Read(sheet->part, bytes, error) &&
           ReadWorksheet(bytes, sheet->part, sharedStrings, cells, error);
}

}  // namespace

bool ReadCurrentSheet(const QString& path, SheetCells& cells, QString& error)
{
    cells.Clear();
    if (ReadParts(path, cells, error))
        return true;
    // Cells stored before a failure are dropped, so the caller gets the whole sheet or none of it.
    cells.Clear();
    return false;
}

}  // namespace QXlsx::detail
