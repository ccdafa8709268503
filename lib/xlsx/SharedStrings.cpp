/*
 * Collects the text of the items under the root into a list whose positions are the string
 * indexes. An item with empty text is therefore appended too, since leaving it out would shift all
 * later ones.
 */
#include "SharedStrings.h"

#include "PartXmlReader.h"
#include "ReadLimits.h"
#include "StringItem.h"

namespace QXlsx::detail {

bool ReadSharedStrings(const QByteArray& bytes, const QString& partName, QStringList& strings, QString& error)
{
    strings.clear();
    PartXmlReader xml(bytes, partName);
    if (xml.EnterRoot(QLatin1String("sst"))) {
        while (xml.NextChild(1)) {
            if (!xml.NameIs(QLatin1String("si")))
                continue;
            // Tested before the append, so a table of exactly kMaxSharedStrings items passes.
            if (strings.size() == kMaxSharedStrings) {
                xml.Fail(QStringLiteral("more than %1 shared strings").arg(kMaxSharedStrings));
                break;
            }
            strings.append(ReadStringItem(xml));
        }
    }
    if (!xml.Finish(error)) {
        strings.clear();
        return false;
    }
    return true;
}

}  // namespace QXlsx::detail
