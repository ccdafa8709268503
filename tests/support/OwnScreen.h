#pragma once

#include <QSize>
#include <QString>

// Tests that judge what the whole screen shows cannot share the X server with
// other test programs, whose windows may lie anywhere on it. Such a test runs
// once more in a process of its own, on a new X server (xvfb-run) with a
// screen of its own size, at a scale factor of its own.
namespace vltest {

// True in such a process.
bool OnOwnScreen();

// Runs `function` of `test_class` of this program in such a process, with
// the screen of `screen` device pixels and QT_SCALE_FACTOR `scale`; true when
// it passed. Its output goes to this program's output. False, with a
// warning, when xvfb-run cannot be found.
bool RunOnOwnScreen(const QString& test_class, const QString& function, const QSize& screen,
                    const QString& scale);

// True when RunOnOwnScreen can start a screen.
bool CanRunOnOwnScreen();

}  // namespace vltest
