#pragma once

#include <QObject>
#include <QString>

// The video full-screen form on every screen of the layout: the picture
// filling the screen, the exit tip, the keys it passes up.
class VideoFullScreenFormTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void TipOnEachScreen_data();
    void TipOnEachScreen();
    void NoTipUnlessAsked();
    void KeysAndClicksGoUp_data();
    void KeysAndClicksGoUp();

private:
    QString clip_;
};
