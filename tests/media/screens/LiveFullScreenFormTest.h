#pragma once

#include <QObject>

// The live full-screen form on every screen of the layout: the presenter's
// form with its tips, switch and count, the audience mirrors, the page keys
// and clicks.
class LiveFullScreenFormTest : public QObject {
    Q_OBJECT
private slots:
    void PresenterFormOnEachScreen_data();
    void PresenterFormOnEachScreen();
    void OverlaysFollowTheFinalSize();
    void CountBoxGrowsWithTheCount_data();
    void CountBoxGrowsWithTheCount();
    void KeysTurnPages_data();
    void KeysTurnPages();
    void ClicksOnThePageTurnIt();
    void BulletSwitchOutlivesTheForm();
    void MirrorsOnTheOtherScreens();
};
