/*
 * Hands the four notice test classes to one test program built around a QApplication.
 */
#include "MessageDetailFormTest.h"
#include "MessageFormTest.h"
#include "MessageItemWidgetTest.h"
#include "NoticeScreenshotTest.h"
#include "TestEnvironment.h"

#include <QApplication>

VL_TEST_MAIN(QApplication, MessageItemWidgetTest, MessageFormTest, MessageDetailFormTest,
             NoticeScreenshotTest)
