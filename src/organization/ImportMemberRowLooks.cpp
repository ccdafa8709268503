/*
 * Builds the portrait and phone labels of a member import row and the style sheet for its texts. A
 * caller makes the portrait first, which shows the default picture, and then hands it to
 * ShowPortrait.
 */
#include "organization/ImportMemberRowLooks.h"

#include "common/constants/ResourcePaths.h"
#include "organization/OrgFormLooks.h"
#include "widgets/image/ImageLoader.h"

#include <QFontMetrics>
#include <QLabel>

namespace import_row {

QLabel* NewPortraitLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("portrait_label_"));
    label->setFixedSize(40, 40);
    label->setScaledContents(true);
    label->setPixmap(QPixmap(kImgUserDefaultAvatar));
    return label;
}

void ShowPortrait(QLabel* label, const QString& portrait_qc)
{
    // An empty name loads nothing, so the default picture stays.
    if (!portrait_qc.isEmpty()) {
        ImageLoader::instance()->LoadRoundedImage(label, portrait_qc, 8, label->size());
    }
}

QLabel* NewPhoneLabel(const QString& phone, int width, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("phone_label_"));
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(TextStyle(kNormalColour));
    // Applies the sheet's font now; otherwise the next line would measure eleven zeros in the font
    // from before the sheet.
    label->ensurePolished();
    label->setFixedWidth(qMax(width, label->fontMetrics().horizontalAdvance(QStringLiteral("00000000000")) + 4));
    label->setText(phone);
    return label;
}

QString TextStyle(const QString& colour)
{
    return org_form::FontSheet(QStringLiteral(";font-size: 16px;color: ") + colour + QStringLiteral(";"));
}

}  // namespace import_row
