#include "app/UiFontFallback.h"

#include "common/constants/AppConstants.h"

#include <QFont>
#include <QStringList>

void InstallUiFontFallback()
{
    // Latin text, digits and the badges' middle dots from a proportional
    // Latin face (a CJK face draws the dots full width); Han characters from
    // the first Simplified Chinese face present.
    const QStringList faces = {QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC"),
                               QStringLiteral("Source Han Sans SC"), QStringLiteral("Source Han Sans CN"),
                               QStringLiteral("WenQuanYi Micro Hei")};
    QFont::removeSubstitutions(kUiFontFamily);
    QFont::insertSubstitutions(kUiFontFamily, faces);
}
