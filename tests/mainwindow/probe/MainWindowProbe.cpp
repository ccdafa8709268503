// Takes a picture of the main window with the demo data set in a process of
// its own, so it can run at another scale factor than the test program. The
// test that starts it has logged the demo user in: the sandbox, the server
// settings and the saved session come with the environment.
#include "DemoScene.h"
#include "mainwindow/MainForm.h"

#include <QApplication>
#include <QDebug>
#include <QPixmap>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        qWarning("usage: vl_mainwindow_probe PICTURE [TIP_PICTURE_FOLDER]");
        return 2;
    }
    MainForm* window = mwtest::OpenDemoMainWindowInProbe();
    if (!window) {
        return 1;
    }
    bool saved = window->grab().save(QString::fromLocal8Bit(argv[1]));
    QString problem;
    if (saved && argc == 3 && !mwtest::SaveTipPictures(window, QString::fromLocal8Bit(argv[2]), &problem)) {
        qWarning("%s", qPrintable(problem));
        saved = false;
    }
    delete window;
    return saved ? 0 : 1;
}
