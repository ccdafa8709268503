/*
 * Declares a Qt Test suite for the video player; initTestCase() makes both clips before any test
 * runs, and the two _data slots supply rows to the tests whose names they extend.
 */
#pragma once

#include <QObject>
#include <QString>

class VideoPlayerWidgetTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void TimeText_data();
    void TimeText();
    void SourceText_data();
    void SourceText();
    void LongClipShowsDurationAndPosition();
    void ReportsBeforeDurationKeepTheText();
    void EndOfClipWaitsPausedAtStart();
    void CloseReportsOnlyAfterTheEnd();
    void CloseRightAfterTheShowStillCloses();
    void CloseWithNothingOpenClosesAtOnce();
    void UnloadableFileIsNotRetriedUntilAsked();
    void Screenshot();

private:
    QString long_clip_;
    QString short_clip_;
};
