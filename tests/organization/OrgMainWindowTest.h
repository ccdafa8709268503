#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

class MainForm;

// The organisation forms in the demo main window: "我的机构" and "创建机构"
// from the main menu rebuild the lists for the new current organisation, and
// the organisation page opens its share form, member import and editor.
class OrgMainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void MainMenuSwitchesOrganization();
    void MainMenuCreatesOrganization();
    void OrganizationPageOpensItsForms();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
    MainForm* window_ = nullptr;
};
