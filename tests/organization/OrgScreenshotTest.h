#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

class MainForm;

// Pictures of the organisation forms in the demo main window, for a person to
// look at (<build tree>/screenshots/organization): my organisations, create
// organisation, the organisation page with its member menu, the editor, the
// share form and the member import.
class OrgScreenshotTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void MyOrganizations();
    void CreateOrganization();
    void OrganizationPageWithMenu();
    void OrganizationEditor();
    void OrganizationShare();
    void MemberImport();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
    MainForm* window_ = nullptr;
};
