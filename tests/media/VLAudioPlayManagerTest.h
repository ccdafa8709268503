/*
 * Declares a Qt Test suite about clips that replace, stop or miss one another; init() runs before
 * each test, initTestCase() once.
 */
#pragma once

#include <QObject>
#include <QString>

class VLAudioPlayManagerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void SecondClipEndsTheFirstBeforeStarting_data();
    void SecondClipEndsTheFirstBeforeStarting();
    void StopEndsTheCurrentClip();
    void MissingClipEndsForItself();
    void CardsTellTheirOwnClipApart();

private:
    QString long_clip_;
    QString short_clip_;
};
