#pragma once

#include <QString>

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
// The URL name's preview and error labels.
QLabel* NewUrlPreviewLabel(QWidget* parent);
QLabel* NewUrlErrorLabel(QWidget* parent);
QPushButton* NewUploadIconButton(QWidget* parent);
QLabel* NewUploadHintLabel(QWidget* parent);

}  // namespace org_form
