#pragma once

#include <QString>

class ContentSettingWidget;
class QLabel;
class QWidget;

// Looks that the report and meeting setting forms share.
namespace report_form {

// The rows' width inside the forms' 104-pixel margins.
inline constexpr int kRowWidth = 578;

// The grey 18-pixel label at the left of a row.
QString GreyLabelStyle();

// Lays out the 152-pixel summary row: the label at the top left, beside the
// post text box (mode 0: text and the mention button) with its placeholder.
// Returns the text box, a child of the row.
ContentSettingWidget* BuildSummaryRow(QWidget* row, QLabel* label, const QString& label_text,
                                      const QString& placeholder);

}  // namespace report_form
