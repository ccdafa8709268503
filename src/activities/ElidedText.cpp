/*
 * Cuts a text to fit, measured in the label's own font.
 */
#include "activities/ElidedText.h"

#include <QFontMetrics>
#include <QLabel>

void SetElidedText(QLabel* label, const QString& text)
{
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, label->width()));
}
