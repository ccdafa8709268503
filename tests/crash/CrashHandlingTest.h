#pragma once

#include "FakePlatform.h"
#include "PulseAudioServer.h"

#include <QObject>

#include <memory>

// Real client processes that crash on purpose, each kind of fatal signal and
// an uncaught exception, on the GUI thread and on workers, in a nested event
// loop and while another thread holds the allocator's, Qt's or the dynamic
// loader's locks for good: the dump with its frames named by the reporter,
// the box, the exit code before the watchdog's, and the end of a live
// report, begun on the real voice report form with its voice push, on the
// local platform, with one start of ffmpeg.
class CrashHandlingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void EndsWithDumpAndExitCode_data();
    void EndsWithDumpAndExitCode();

private:
    vltest::PulseAudioServer pulse_;
    std::unique_ptr<vltest::FakePlatform> platform_;
};
