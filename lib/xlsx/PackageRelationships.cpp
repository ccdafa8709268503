/*
 * Turns the relationships part of a package part into a list of internal links whose targets are
 * full entry names. The name of the relationships part is derived from the source part, and each
 * target is resolved against the folder of that same source, so both must be given the same name.
 */
#include "PackageRelationships.h"

#include "PartXmlReader.h"

#include <QStringList>

namespace QXlsx::detail {

QString RelationshipsPartOf(const QString& partName)
{
    // Without a slash lastIndexOf gives -1, so the folder is empty and the file is the whole name.
    const int slash = partName.lastIndexOf(QLatin1Char('/'));
    const QString folder = partName.left(slash + 1);
    const QString file = partName.mid(slash + 1);
    return folder + QLatin1String("_rels/") + file + QLatin1String(".rels");
}

QString ResolveTarget(const QString& sourcePart, const QString& target)
{
    QStringList segments;
    if (!target.startsWith(QLatin1Char('/'))) {
        // From "xl/workbook.xml", "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml" and
        // "../docProps/app.xml" gives "docProps/app.xml". A target with a leading slash starts
        // from no segments, the root of the package.
        segments = sourcePart.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (!segments.isEmpty())
            segments.removeLast();  // the source's own file name
    }
    const QStringList steps = target.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& step : steps) {
        if (step == QLatin1String("."))
            continue;
        if (step == QLatin1String("..")) {
            if (segments.isEmpty())
                return {};
            segments.removeLast();
            continue;
        }
        segments.append(step);
    }
    return segments.join(QLatin1Char('/'));
}

bool ReadRelationships(const QByteArray& bytes, const QString& relsPart, const QString& sourcePart,
                       QVector<Relationship>& relationships, QString& error)
{
    relationships.clear();
    PartXmlReader xml(bytes, relsPart);
    if (xml.EnterRoot(QLatin1String("Relationships"))) {
        while (xml.NextChild(1)) {
            if (!xml.NameIs(QLatin1String("Relationship")))
                continue;
            // An external target is no part name, so it must be skipped before it is resolved as
            // one.
            if (xml.Attribute(QLatin1String("TargetMode")) == QLatin1String("External"))
                continue;
            const QString type = xml.Attribute(QLatin1String("Type"));
            Relationship relationship;
            relationship.id = xml.Attribute(QLatin1String("Id"));
            // A type without a slash is kept whole, since -1 + 1 starts at 0.
            relationship.kind = type.mid(type.lastIndexOf(QLatin1Char('/')) + 1);
            relationship.part = ResolveTarget(sourcePart, xml.Attribute(QLatin1String("Target")));
            if (relationship.part.isEmpty()) {
                xml.Fail(QStringLiteral("relationship %1 points outside the package").arg(relationship.id));
                break;
            }
            relationships.append(relationship);
        }
    }
    // Also returns the failure recorded in the loop; `relationships` then still holds the links
    // read before it.
    if (!xml.Finish(error)) {
        return false;
    }
    return true;
}

}  // namespace QXlsx::detail
