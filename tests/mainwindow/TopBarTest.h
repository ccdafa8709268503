#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// The top bar: badge, the back button's state machine, search, report and
// web modes, the organisation name, the main menu and log-out.
class TopBarTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void NoticeBadge_data();
    void NoticeBadge();
    void BackButton_data();
    void BackButton();
    void SearchSignals();
    void ReportAndWebModesHideTheCentre();
    void OrganizationName_data();
    void OrganizationName();
    void MainMenu();
    void Logout_data();
    void Logout();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
