#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// Pictures of the main window with the demo data set, at scale 1 and, in a
// child process on a screen of its own, at scale 1.5. The pictures are left
// in the build tree to be looked at.
class ScreenshotTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void UiFontFallback();
    void MainWindow();
    void TipForms();
    void MediaOverlays();
    void MainWindowAtScale_data();
    void MainWindowAtScale();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
