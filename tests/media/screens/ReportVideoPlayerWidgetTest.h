#pragma once

#include <QObject>
#include <QString>

// The report video player with its copies on the screens of the layout,
// the main window (a plain stand-in) on each screen in turn.
class ReportVideoPlayerWidgetTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void CopiesOnTheOtherScreens_data();
    void CopiesOnTheOtherScreens();
    void PresenterFullScreenReplacesTheLastOne();
    void ReturnToLiveClosesEverything();
    void EndOfVideoRewindsEveryCopy();

private:
    QString clip_;
    QString short_clip_;
};
