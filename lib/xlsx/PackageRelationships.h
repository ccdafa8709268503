#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

namespace QXlsx::detail {

// One internal relationship of a package part: its id, the last segment of
// its type URI ("worksheet", "sharedStrings", ...) and the part it points
// to, as a zip entry name. External relationships are left out.
struct Relationship {
    QString id;
    QString kind;
    QString part;
};

// The name of the relationships part that belongs to `partName`
// ("xl/workbook.xml" -> "xl/_rels/workbook.xml.rels"; "" -> "_rels/.rels").
QString RelationshipsPartOf(const QString& partName);

// A relationship target resolved against the folder of the part that holds
// it; empty when it climbs out of the package.
QString ResolveTarget(const QString& sourcePart, const QString& target);

// Reads the relationships part `relsPart` of `sourcePart`.
bool ReadRelationships(const QByteArray& bytes, const QString& relsPart, const QString& sourcePart,
                       QVector<Relationship>& relationships, QString& error);

}  // namespace QXlsx::detail
