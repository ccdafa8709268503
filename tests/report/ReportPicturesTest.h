#pragma once

#include <QObject>

// Pictures of the report's forms as a user sees them, under
// "screenshots" of the build folder, at the scale the program runs with
// (QT_SCALE_FACTOR): the setting form with a document ready and the control
// panel with a slide and bullets, and the live voice report form with its
// slides, bullets and the presenter's full-screen view.
class ReportPicturesTest : public QObject {
    Q_OBJECT

private slots:
    void SettingForm();
    void ControlPanel();
    void LiveReport();
};
