// Takes the pictures of the circle forms in the demo main window in a process
// of its own, so it can run at another scale factor than the test program.
// The test that starts it has logged the demo user in: the sandbox, the
// server settings and the saved session come with the environment.
#include "CircleScenes.h"
#include "DemoScene.h"
#include "FeedScenes.h"
#include "mainwindow/MainForm.h"

#include <QApplication>
#include <QDebug>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        qWarning("usage: vl_circles_probe PICTURE_FOLDER");
        return 2;
    }
    MainForm* window = mwtest::OpenDemoMainWindowInProbe();
    if (!window) {
        return 1;
    }
    QString problem;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool saved = circlestest::SaveCircleScenes(window, folder, &problem) &&
                       circlestest::SaveFeedScenes(window, folder, &problem);
    if (!saved) {
        qWarning("%s", qPrintable(problem));
    }
    delete window;
    return saved ? 0 : 1;
}
