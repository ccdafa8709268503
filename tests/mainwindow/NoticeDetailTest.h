#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// The notice detail panel in the real main window on the demo data: a
// notice chosen in the list panel opens it beside the column, the card's
// images and video open the overlay's pages, and the message button ends
// the visit.
class NoticeDetailTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void ChosenNoticeOpensBesideTheCircleList();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
