#pragma once

#include <QSize>
#include <QString>
#include <QTest>

// Tests that judge what the whole screen shows cannot share the X server with
// other test programs, whose windows may lie anywhere on it. Such a test runs
// once more in a process of its own, on a new X server (xvfb-run) with a
// screen of its own size, at a scale factor of its own.
namespace vltest {

// True in such a process.
bool OnOwnScreen();

// Runs `function` of `test_class` of this program (every function of it when
// `function` is empty) in such a process, with
// the screen of `screen` device pixels and QT_SCALE_FACTOR `scale`; true when
// it passed. Its output goes to this program's output. False, with a
// warning, when xvfb-run cannot be found.
bool RunOnOwnScreen(const QString& test_class, const QString& function, const QSize& screen,
                    const QString& scale);

// True when RunOnOwnScreen can start a screen.
bool CanRunOnOwnScreen();

// The rows of a test that runs at each scale: "scale 1" on 1920x1080 and
// "scale 1.5" on 2880x1620, with `full_hd_too` also at 1.5 on 1920x1080.
// Columns: "screen" (QSize, device pixels) and "scale" (QString).
void AddScaleRows(bool full_hd_too = false);

}  // namespace vltest

// The body of such a test: runs `function` of `test_class` (texts) on a screen
// of its own for the row's screen and scale. Skips in the run it starts.
#define VL_RUN_ON_OWN_SCREEN(test_class, function)                                                        \
    do {                                                                                                  \
        if (vltest::OnOwnScreen())                                                                        \
            QSKIP("this process is the run on a screen of its own");                                      \
        if (!vltest::CanRunOnOwnScreen())                                                                 \
            QSKIP("xvfb-run is not installed");                                                           \
        QFETCH(QSize, screen);                                                                            \
        QFETCH(QString, scale);                                                                           \
        QVERIFY(                                                                                          \
            vltest::RunOnOwnScreen(QStringLiteral(test_class), QStringLiteral(function), screen, scale)); \
    } while (false)

// The body of a test that reads back what it copied, or that needs its
// window to stay the active one: the X clipboard and the input focus are one
// for every program on a server, so another test program's copy could land
// between this one's copy and its read, and its window could take the focus.
// Outside such a process the test runs `function` of `test_class` on a
// server of its own and returns; inside it, the test goes on.
#define VL_KEEP_X_SERVER_TO_ITSELF(test_class, function)                                         \
    do {                                                                                         \
        if (!vltest::OnOwnScreen()) {                                                            \
            if (!vltest::CanRunOnOwnScreen())                                                    \
                QSKIP("xvfb-run is not installed");                                              \
            QVERIFY(vltest::RunOnOwnScreen(QStringLiteral(test_class), QStringLiteral(function), \
                                           QSize(1920, 1080), QStringLiteral("1")));             \
            return;                                                                              \
        }                                                                                        \
    } while (false)
