#pragma once

#include "FakePlatform.h"

#include <QObject>
#include <memory>

// Pictures of the event pages with the demo data, to look at after a run:
// the read-only page, the editor with every row list, the registration list
// and the registration editor. The same program takes them again at scale
// 1.5 in a process of its own.
class ScreenshotTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void Pictures();
    void PicturesAtScaleOneAndAHalf();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
