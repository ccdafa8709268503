/*
 * Lists the test classes of the circles program for VL_TEST_MAIN, with QApplication as the
 * application type because the tests show and click widgets.
 */
#include "CircleFeedCardsTest.h"
#include "CircleOverlayTest.h"
#include "CirclePageTest.h"
#include "CircleScreenshotTest.h"
#include "CircleSearchTest.h"
#include "CreateGroupTest.h"
#include "GroupShareTest.h"
#include "MemberManagementTest.h"
#include "TestEnvironment.h"

#include <QApplication>

VL_TEST_MAIN(QApplication, CirclePageTest, CircleFeedCardsTest, CircleSearchTest, CreateGroupTest,
             MemberManagementTest, GroupShareTest, CircleOverlayTest, CircleScreenshotTest)
