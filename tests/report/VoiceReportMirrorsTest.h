#pragma once

#include <QObject>

// The voice report form's mirrors, on an X server of their own with two
// screens: the current page full screen on the screen that does not show
// the form, following every page turn, gone with the report.
class VoiceReportMirrorsTest : public QObject {
    Q_OBJECT

private slots:
    void MirrorsTheOtherScreen();
};
