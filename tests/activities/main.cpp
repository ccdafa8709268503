/*
 * Builds one test program, on a QApplication, from six test classes for cards, bars, panels and
 * banners.
 */
#include "ActivityCardTest.h"
#include "AttachmentCardTest.h"
#include "CommentPanelTest.h"
#include "ControlBarTest.h"
#include "FailureBannerTest.h"
#include "MediaCardTest.h"
#include "TestEnvironment.h"

#include <QApplication>

VL_TEST_MAIN(QApplication, ActivityCardTest, ControlBarTest, CommentPanelTest, MediaCardTest,
             AttachmentCardTest, FailureBannerTest)
