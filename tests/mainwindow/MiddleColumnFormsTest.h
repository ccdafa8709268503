#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// The forms the content area lays over the circle page's feed column (circle
// creation, the organisation editor, the member import, the circle search
// results): where they lie at the window's first size and after a resize.
class MiddleColumnFormsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void PlacedBesideTheRightColumn_data();
    void PlacedBesideTheRightColumn();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
