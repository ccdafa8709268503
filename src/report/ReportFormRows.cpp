/*
 * Keeps the grey label style and the geometry of the summary row in one place, so that the forms
 * using them line up. The caller supplies the row and its label and gets the new text box back.
 */
#include "ReportFormRows.h"

#include "activities/ContentSettingWidget.h"
#include "common/constants/AppConstants.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTextEdit>

namespace report_form {

QString GreyLabelStyle()
{
    return QStringLiteral("font-family: ") + kUiFontFamily +
           QStringLiteral(";font-size: 18px;color: #999999;");
}

ContentSettingWidget* BuildSummaryRow(QWidget* row, QLabel* label, const QString& label_text,
                                      const QString& placeholder)
{
    row->setFixedSize(kRowWidth, 152);
    label->setFixedSize(90, 64);
    label->setText(label_text);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setStyleSheet(GreyLabelStyle());
    auto* text_box = new ContentSettingWidget(0);
    text_box->setFixedHeight(152);
    text_box->text_edit()->setPlaceholderText(placeholder);
    // The layout belongs to the row, so adding the label and the parentless text box makes both
    // its children. The box gets 578 - 90 - 24 = 464 pixels of width.
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(24);
    layout->addWidget(label, 0, Qt::AlignTop);
    layout->addWidget(text_box);
    return text_box;
}

}  // namespace report_form
