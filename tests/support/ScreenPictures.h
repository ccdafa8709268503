#pragma once

#include <QString>

class QPixmap;
class QScreen;
class QWidget;

namespace vltest {

// Saves a picture of the widget as <build tree>/screenshots/<folder>/<name>.png,
// to be looked at after the run. The file's path; empty when it could not be
// written.
QString SaveScreenshot(QWidget* widget, const QString& folder, const QString& name);

// The same for a picture made otherwise.
QString SavePicture(const QPixmap& picture, const QString& folder, const QString& name);

// The same for everything a screen shows: full-screen windows and what lies
// over them.
QString SaveScreenPicture(QScreen* screen, const QString& folder, const QString& name);

}  // namespace vltest
