/*
 * Runs the group event test classes in one process, or the screenshot class alone when the command
 * line asks for it.
 */
#include "CardCornersTest.h"
#include "EventEditorTest.h"
#include "EventPageTest.h"
#include "RegistrationListTest.h"
#include "ScreenshotTest.h"
#include "TestEnvironment.h"

#include <QApplication>

#include <cstring>

// "--screenshots-only" runs the pictures alone, as the scaled run of
// ScreenshotTest starts this program again.
int main(int argc, char** argv)
{
    // Stands before the application object, so it is set up first and torn down last.
    vltest::SandboxEnvironment sandbox;
    const bool screenshots_only = argc == 2 && std::strcmp(argv[1], "--screenshots-only") == 0;
    // Hides the flag from QApplication and the test runner.
    if (screenshots_only)
        argc = 1;
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    if (screenshots_only)
        return vltest::RunTests<ScreenshotTest>(argc, argv);
    return vltest::RunTests<EventEditorTest, EventPageTest, RegistrationListTest, CardCornersTest,
                            ScreenshotTest>(argc, argv);
}
