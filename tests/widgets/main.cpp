/*
 * Gathers the widget test classes into one test program. A new class needs both its header here
 * and its name in the list below.
 */
#include "DownloadTest.h"
#include "FileDialogHelperTest.h"
#include "ImageLoaderTest.h"
#include "ListFormTest.h"
#include "LoadWhenInViewTest.h"
#include "MessageBoxFormTest.h"
#include "MessageBoxScreenTest.h"
#include "PaintedLooksTest.h"
#include "PlaceholderTest.h"
#include "PopupMenuTest.h"
#include "RoundProgressBarTest.h"
#include "SearchBarTest.h"
#include "TestEnvironment.h"
#include "WidgetUtilitiesTest.h"

#include <QApplication>

// QApplication and not a lesser application class, because widgets cannot be created without it.
VL_TEST_MAIN(QApplication, WidgetUtilitiesTest, FileDialogHelperTest, ListFormTest, PlaceholderTest,
             SearchBarTest, PopupMenuTest, RoundProgressBarTest, MessageBoxFormTest, MessageBoxScreenTest,
             DownloadTest, ImageLoaderTest, LoadWhenInViewTest, PaintedLooksTest)
