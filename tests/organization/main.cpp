/*
 * Hands nine organisation test classes to the VL_TEST_MAIN macro with QApplication as the
 * application type; a further class needs both an include and a place in that list.
 */
#include "CheckOrgInfoTest.h"
#include "CreateOrganizationTest.h"
#include "ImportMemberTest.h"
#include "MyOrgListTest.h"
#include "OrgMainWindowTest.h"
#include "OrgRowsTest.h"
#include "OrgScreenshotTest.h"
#include "OrgShareTest.h"
#include "OrganizationViewTest.h"
#include "TestEnvironment.h"

#include <QApplication>

VL_TEST_MAIN(QApplication, OrgRowsTest, MyOrgListTest, CreateOrganizationTest, CheckOrgInfoTest, OrgShareTest,
             OrganizationViewTest, ImportMemberTest, OrgMainWindowTest, OrgScreenshotTest)
