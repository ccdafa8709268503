/*
 * Declares a Qt Test suite for the video form; initTestCase() makes the clip its tests share, and
 * ShowPlaysOrWaits_data() supplies rows.
 */
#pragma once

#include <QObject>
#include <QString>

class VideoBaseFormTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void ReportsMoveSliderAndText();
    void ShowPlaysOrWaits_data();
    void ShowPlaysOrWaits();
    void SliderDragPastTheEnd();
    void ShowingAgainStartsOver();
    void FirstShowStartsAtTheGivenPosition();
    void UnloadableFileIsNotRetried();

private:
    QString long_clip_;
};
