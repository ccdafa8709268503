#pragma once

#include <QStringList>

class QApplication;
class QSettings;
class QTranslator;
class SingleApplication;

// The steps of start-up that come before the first window, in main's order.

// Reads the saved per-screen scale factors and, when there are any, puts them
// into QT_SCREEN_SCALE_FACTORS. Before the application object exists.
QStringList ApplySavedScaleFactors(QSettings& scale_settings);

// Compares the screens' factors with the saved ones. When they differ, saves
// the new ones (or "1" for every screen when fewer were saved than there are
// screens), closes the single-instance server and starts a detached copy of
// the program; returns true, and the caller ends with 0. A factor that never
// settles would restart for ever, so after two restarts in a row the program
// keeps running with the factors saved so far.
bool RestartForScaleFactors(SingleApplication& app, QSettings& scale_settings, const QStringList& saved);

// Locale, translator, application style sheet, meta types, pixmap cache, the
// heap trimmer and the application's identity. The translator must outlive the event loop.
void ConfigureApplication(QApplication& app, QTranslator& translator);
