#pragma once

#include "FakePlatform.h"
#include "PulseAudioServer.h"

#include <QObject>

#include <memory>

// Real client processes that crash on purpose, each kind of fatal signal and
// an uncaught exception, on the GUI thread and on workers, in a nested event
// loop and while another thread holds the allocator's or Qt's locks for
// good: the dump, the box, the exit code within a bound, and the end of a
// live report, begun on the real voice report form with its voice push, on
// the local platform.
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
