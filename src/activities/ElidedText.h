#pragma once

#include <QString>

class QLabel;

// Shows the text shortened at its right end to the label's current width
// (plain text). Single-line names of files and meetings are set this way on
// every show, so they fit again after the width changed.
void SetElidedText(QLabel* label, const QString& text);
