#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// Pictures of the circle forms in the demo main window, at 1920 x 1080 and
// at the scale factor 1.5, under <build tree>/screenshots/circles.
class CircleScreenshotTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void Scenes();
    void ScenesAtScale();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
