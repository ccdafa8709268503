#include "LiveFullScreenFormTest.h"
#include "ReportVideoPlayerWidgetTest.h"
#include "TestEnvironment.h"
#include "VideoFullScreenFormTest.h"

#include <QApplication>

// Run by FullScreenLayoutTest on an X server of its own with one to four
// screens, at scale 1.
VL_TEST_MAIN(QApplication, LiveFullScreenFormTest, VideoFullScreenFormTest, ReportVideoPlayerWidgetTest)
