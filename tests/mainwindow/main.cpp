#include "CircleListTest.h"
#include "CircleRowsTest.h"
#include "FramelessWindowTest.h"
#include "GuidanceTest.h"
#include "MainFormTest.h"
#include "MeetingPageTest.h"
#include "MiddleColumnFormsTest.h"
#include "NoticeDetailTest.h"
#include "OverlayHostTest.h"
#include "OverlayMediaTest.h"
#include "ResentEnvelopeRoadTest.h"
#include "ScreenshotTest.h"
#include "TestEnvironment.h"
#include "TipFormTest.h"
#include "TopBarTest.h"
#include "UnreadCountTest.h"
#include "app/platform/ProcessEnvironment.h"

#include <QApplication>

int main(int argc, char** argv)
{
    vltest::SandboxEnvironment sandbox;
    // The meeting page's web view, as start-up prepares it.
    SetProcessEnvironment();
    // A camera and a microphone of Chromium's own, so a page's request for
    // them reaches the permission handler; nothing reaches outside hosts.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            "--use-fake-device-for-media-stream --disable-background-networking");
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    return vltest::RunTests<CircleRowsTest, FramelessWindowTest, TopBarTest, CircleListTest, UnreadCountTest,
                            MainFormTest, OverlayHostTest, OverlayMediaTest, MeetingPageTest, GuidanceTest,
                            TipFormTest, ScreenshotTest, NoticeDetailTest, ResentEnvelopeRoadTest,
                            MiddleColumnFormsTest>(argc, argv);
}
