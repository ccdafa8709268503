/*
 * Prepares the sandbox and the web engine's environment before the application object exists, then
 * runs the meeting, pre-post and report view tests in order.
 */
#include "MeetingFormsTest.h"
#include "MeetingsPicturesTest.h"
#include "PrepostComposerTest.h"
#include "PrepostListTest.h"
#include "PrepostManagerTest.h"
#include "PrepostRulesTest.h"
#include "ReportViewTest.h"
#include "TestEnvironment.h"
#include "app/platform/ProcessEnvironment.h"
#include "model/VLFavo.h"
#include "model/VLMediaRecords.h"

#include <QApplication>

int main(int argc, char** argv)
{
    vltest::SandboxEnvironment sandbox;
    // The web views of meetings and reports, as start-up prepares them.
    SetProcessEnvironment();
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-background-networking");
    QApplication app(argc, argv);
    // Registered by name so that signals carrying these types can be queued and recorded by spies.
    qRegisterMetaType<VLMeeting>("VLMeeting");
    qRegisterMetaType<VLFavoGroup>("VLFavoGroup");
    QTEST_SET_MAIN_SOURCE_PATH
    return vltest::RunTests<PrepostRulesTest, PrepostManagerTest, MeetingFormsTest, PrepostComposerTest,
                            PrepostListTest, ReportViewTest, MeetingsPicturesTest>(argc, argv);
}
