#pragma once

#include <QString>

class QWidget;

// Saves a picture of the widget as <build tree>/screenshots/widgets/<name>.png
// so it can be looked at after the run. Returns the file's path, empty when
// it could not be written.
QString SaveScreenshot(QWidget* widget, const QString& name);
