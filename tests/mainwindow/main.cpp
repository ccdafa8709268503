#include "CircleListTest.h"
#include "CircleRowsTest.h"
#include "FramelessWindowTest.h"
#include "MainFormTest.h"
#include "ScreenshotTest.h"
#include "TestEnvironment.h"
#include "TopBarTest.h"
#include "UnreadCountTest.h"

#include <QApplication>

VL_TEST_MAIN(QApplication, CircleRowsTest, FramelessWindowTest, TopBarTest, CircleListTest, UnreadCountTest,
             MainFormTest, ScreenshotTest)
