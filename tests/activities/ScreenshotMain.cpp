/*
 * Runs ScreenshotTest under a full QApplication, because its tests create widgets.
 */
#include "ScreenshotTest.h"
#include "TestEnvironment.h"

#include <QApplication>

VL_TEST_MAIN(QApplication, ScreenshotTest)
