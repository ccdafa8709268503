#include "FullScreenLayoutTest.h"
#include "FullScreenOverlayTest.h"
#include "ImageBrowserWidgetTest.h"
#include "JpxCodestreamTest.h"
#include "MpvControllerTest.h"
#include "MpvGlWidgetTest.h"
#include "MpvObjectTest.h"
#include "PdfEntityTest.h"
#include "TestEnvironment.h"
#include "VLAudioPlayManagerTest.h"
#include "VideoBaseFormTest.h"
#include "VideoPlayerWidgetTest.h"

#include <QApplication>

// Every window of this program runs at a fractional scale factor, so the
// render widget's framebuffer sizing is exercised where it can go wrong.
static const bool kFractionalScale = qputenv("QT_SCALE_FACTOR", "1.5");

VL_TEST_MAIN(QApplication, PdfEntityTest, JpxCodestreamTest, MpvControllerTest, MpvObjectTest,
             MpvGlWidgetTest, VLAudioPlayManagerTest, VideoPlayerWidgetTest, VideoBaseFormTest,
             ImageBrowserWidgetTest, FullScreenOverlayTest, FullScreenLayoutTest)
