#pragma once

#include "FakePlatform.h"

#include <QObject>

// Classroom messages both ways on the "/edu" connection.
class ClassroomTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void SendsClassroomMessages_data();
    void SendsClassroomMessages();
    void HandsOnBulletsAndAudienceInOrder();

private:
    vltest::FakePlatform platform_;
};
