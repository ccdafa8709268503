#pragma once

#include "FakePlatform.h"

#include <QObject>
#include <QPoint>
#include <QProcess>
#include <QString>

#include <memory>

// The client executable as scripts/run starts it: the local platform with its
// demo data, the settings written by configure-client.js, a sandbox of its
// own. What window it shows is told by what it asks the platform, and seen in
// screenshots of the whole screen.
class StartupProcessTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void WithoutSessionTheLoginWindowOpens_data();
    void WithoutSessionTheLoginWindowOpens();
    void ValidSessionLogsInWithoutTheLoginWindow();
    void EmptyOrganisationListOpensTheLoginWindow();
    void WholeRoadLoginMainWindowLogoutAndBack();

private:
    void StartClient();
    // A screenshot of the whole screen as <build tree>/screenshots/login/<name>.png.
    bool SaveScreen(const QString& name) const;
    // Where the log-out road's controls lie on the screen: asked of a main
    // window of this process, built by the same code at the same place.
    struct LogoutTargets {
        QPoint portrait;
        QPoint logout_row;
        QPoint confirm_button;
    };
    LogoutTargets FindLogoutTargets();

    std::unique_ptr<vltest::FakePlatform> platform_;
    std::unique_ptr<QProcess> client_;
};
