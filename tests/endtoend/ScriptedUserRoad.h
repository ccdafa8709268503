#pragma once

#include "FakePlatform.h"

#include <QObject>
#include <QPointer>

class GroupContentForm;
class MainForm;

// The scripted user of endtoend_road: each step is one test function, run in
// order in the client set up as main() sets it up, against the demo platform
// that test_endtoend started (VL_ROAD_PLATFORM: its state folder). The user
// logs in with the password, or with the QR code when VL_ROAD_LOGIN is
// "qrcode" (the platform confirms it as the phone would).
class ScriptedUserRoad : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void LogIn();
    void OpenCircle();
    void PostWithImage();
    void Comment();
    void OpenNotice();
    void NoFileHoldsASecretWhileLoggedIn();
    void LogOut();

private:
    vltest::FakePlatform platform_;
    QPointer<MainForm> main_form_;
    QPointer<GroupContentForm> circle_page_;
    int posted_activity_id_ = 0;
};
