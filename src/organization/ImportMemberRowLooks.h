#pragma once

#include <QString>

class QLabel;
class QWidget;

// The portrait and the text sheets both member import rows share.
namespace import_row {

// A 40 by 40 portrait with the default picture, then the person's portrait
// with rounded corners when there is one.
QLabel* NewPortraitLabel(QWidget* parent);
void ShowPortrait(QLabel* label, const QString& portrait_qc);
// A phone label at least `width` wide and wide enough for an 11-digit number
// in its sheet's font.
QLabel* NewPhoneLabel(const QString& phone, int width, QWidget* parent);
// The sheet of a row's name and phone: #333333, #216AE9 while chosen, and
// #738DBA for a person who already belongs to the organisation.
QString TextStyle(const QString& colour);
const QString kNormalColour = QStringLiteral("#333333");
const QString kSelectedColour = QStringLiteral("#216AE9");
const QString kDisabledColour = QStringLiteral("#738DBA");

}  // namespace import_row
