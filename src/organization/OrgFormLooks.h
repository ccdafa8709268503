#pragma once

#include <QString>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The pieces that the create-organisation form and the organisation editor
// share: captions, edits and their sheets, and the icon's upload button.
namespace org_form {

// "font-family: <UI font>" followed by `rest`.
QString FontSheet(const QString& rest);

// The sheet of an organisation edit, with a blue frame while focused or, for
// a URL name in error, a red one.
QString LineEditStyle(bool error);

// A 90 by 64 grey caption, aligned left and centred vertically.
QLabel* NewCaptionLabel(const QString& text, QWidget* parent);
// A left-aligned edit with the normal sheet, the length limit and the
// placeholder.
QLineEdit* NewLineEdit(int max_length, const QString& placeholder, QWidget* parent);

// The 96-pixel icon and, beside it, the upload button over the size advice,
// laid into `box`; the form adds what stands before and after them to the
// returned layout.
QHBoxLayout* FillIconBox(QWidget* box, QLabel** icon_label, QPushButton** upload_button);

// The URL name's row, 110 pixels high: the caption and a 464 by 64 edit, and
// under them, `indent` pixels in, the link preview and the error.
QWidget* NewUrlRow(int indent, QLineEdit** edit, QLabel** preview_label, QLabel** error_label,
                   QWidget* parent);

}  // namespace org_form
