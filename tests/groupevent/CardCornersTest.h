#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// The event pages' card hands its white and its 8 px corners to every child
// that sets neither itself: the bottom buttons, the dashed add buttons, the
// read-only page's button and the striped rows of the registration list. The
// pages' small windows show what lies beneath around their frame.
class CardCornersTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void ChildrenTakeTheCardsCorners_data();
    void ChildrenTakeTheCardsCorners();
    void PopupsShowWhatIsBeneath_data();
    void PopupsShowWhatIsBeneath();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
