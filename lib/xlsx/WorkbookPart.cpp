#include "WorkbookPart.h"

#include "PartXmlReader.h"

#include <QStringList>

namespace QXlsx::detail {

bool ReadCurrentSheetId(const QByteArray& bytes, const QString& partName, QString& relationshipId,
                        QString& error)
{
    QStringList sheetIds;
    int activeTab = 0;
    PartXmlReader xml(bytes, partName);
    if (xml.EnterRoot(QLatin1String("workbook"))) {
        while (xml.NextChild(1)) {
            if (xml.NameIs(QLatin1String("bookViews"))) {
                // Only the first view counts; a later one is a second window.
                if (xml.NextChild(2) && xml.NameIs(QLatin1String("workbookView")))
                    activeTab = xml.Attribute(QLatin1String("activeTab")).toInt();
            } else if (xml.NameIs(QLatin1String("sheets"))) {
                while (xml.NextChild(2)) {
                    if (xml.NameIs(QLatin1String("sheet")))
                        sheetIds.append(xml.Attribute(QLatin1String("id")));
                }
            }
        }
    }
    if (!xml.Finish(error)) {
        return false;
    }
    if (sheetIds.isEmpty()) {
        error = QStringLiteral("%1: the workbook has no sheet").arg(partName);
        return false;
    }
    // A view that names a sheet the workbook lacks shows the first one.
    relationshipId = sheetIds.value(activeTab, sheetIds.first());
    return true;
}

}  // namespace QXlsx::detail
