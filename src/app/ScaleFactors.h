#pragma once

#include <QString>
#include <QStringList>

class QSettings;

// Per-screen scale factors of the user interface. Qt takes them from
// QT_SCREEN_SCALE_FACTORS, which must be set before the application object
// exists, so one run computes and saves them and the next run applies them.

// The factor a screen of the given logical DPI should have: 80 % of its ratio
// to 96 DPI above 125 %, else 1. started_with is the screen's part of
// QT_SCREEN_SCALE_FACTORS this process was started with (empty when none).
QString ScaleFactorForScreen(qreal logical_dpi, const QString& started_with);

// The factors the current screens should have, one per screen in screen
// order. Needs the application object.
QStringList GetWinDpiScaleFactorList();

// Whether the saved list must be replaced by the current one: texts are
// compared, and saved entries beyond the current screens are ignored.
bool IsScaleFactorListChanged(const QStringList& saved, const QStringList& current);

// The scale-factor settings: organisation "quenbit", application
// "WinSystemSeetings", group "WinScaleFactorList", keys "DISPLAY_<index>".
QStringList ReadScaleFactors(QSettings& settings);
void WriteScaleFactors(QSettings& settings, const QStringList& factors);
