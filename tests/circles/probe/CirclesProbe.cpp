// Takes the pictures of the circle forms in the demo main window in a process
// of its own, so it can run at another scale factor than the test program.
// The test that starts it has logged the demo user in: the sandbox, the
// server settings and the saved session come with the environment.
#include "CircleScenes.h"
#include "DemoScene.h"
#include "MainWindowTestSupport.h"
#include "common/ServerSettings.h"
#include "mainwindow/MainForm.h"
#include "network/NetworkManager.h"
#include "session/CurrentUserInfo.h"

#include <QApplication>
#include <QDebug>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        qWarning("usage: vl_circles_probe PICTURE_FOLDER");
        return 2;
    }
    mwtest::StartClientServices();
    if (!ServerSettings::instance().InstallCaCertificates()) {
        qWarning("no CA of the local platform");
        return 1;
    }
    const VLUserInfo session = GetCurrentUserInfo();
    if (session.id == 0) {
        qWarning("no saved session");
        return 1;
    }
    NetworkManager::instance()->SetSessionCookies(session);
    MainForm* window = mwtest::OpenDemoMainWindow();
    if (!window) {
        qWarning("the main window did not fill");
        return 1;
    }
    QString problem;
    const bool saved = circlestest::SaveCircleScenes(window, QString::fromLocal8Bit(argv[1]), &problem);
    if (!saved) {
        qWarning("%s", qPrintable(problem));
    }
    delete window;
    return saved ? 0 : 1;
}
