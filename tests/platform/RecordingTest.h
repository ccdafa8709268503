/*
 * Declares a Qt Test class whose private slots the test runner calls itself: initTestCase first,
 * init before each test function or data row, cleanupTestCase last.
 */
#pragma once

#include <QObject>

#include <memory>

namespace vltest {
class FakePlatform;
}

// What the HTTPS API records and how set replies come back.
class RecordingTest : public QObject {
    Q_OBJECT
public:
    RecordingTest();
    // Defined out of line, because FakePlatform is incomplete here and unique_ptr needs the full
    // type to delete it.
    ~RecordingTest() override;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void ValuesArriveExactly_data();
    void ValuesArriveExactly();
    void HeadersArriveAsSent();
    void SetReplyComesBack_data();
    void SetReplyComesBack();
    void RedirectComesBackUnfollowed();
    void LimitedReplyUncoversTheEarlierOne();
    void StalledBodyNeverEnds_data();
    void StalledBodyNeverEnds();
    void ServerLogHoldsNoSecret();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
