#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// The main window: its frame, moving and maximising by the top bar, the exit
// questions with the end of a live report, and the return after log-out,
// also while another question of the window is open.
class MainFormTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void OpensMaximizedWithItsParts();
    void DoubleClickTogglesMaximized();
    void DragRestoresUnderTheCursor_data();
    void DragRestoresUnderTheCursor();
    void Quitting_data();
    void Quitting();
    void FailedReportEndKeepsRunning();
    void LogoutClosesTheWindow();
    void QuestionOpenWhileTheLogoutEnds_data();
    void QuestionOpenWhileTheLogoutEnds();
    void NoticeButtonOpensTheNoticeList();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
