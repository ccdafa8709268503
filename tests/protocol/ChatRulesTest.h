/*
 * Declares a Qt Test class whose private slots are run as test cases; a slot ending in _data
 * supplies the rows for the slot named without that ending.
 */
#pragma once

#include <QByteArray>
#include <QObject>

// What the client builds for and reads from the chat channel.
class ChatRulesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after each test function, once per data row where
    // there are rows.
    void init();
    void cleanup();
    void PullHistoryRequest();
    void Acknowledgement_data();
    void Acknowledgement();
    void CircleCounts_data();
    void CircleCounts();
    void NoticeExtraction_data();
    void NoticeExtraction();
    void NoticeTimesAreInstants_data();
    void NoticeTimesAreInstants();
    void HandledItemsAreTakenOnce();
    void HandledItemsAreBounded();
    void HandledItemsSpreadOverBuckets();

private:
    QByteArray saved_tz_;
    bool had_tz_ = false;
};
