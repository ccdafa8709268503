#pragma once

#include "CrashReport.h"

#include <cstddef>
#include <cstdint>

// What a crashed process and its crash reporter (the same executable started
// again, see CrashReporter.h) say to each other over one socket, the
// reporter's file descriptor kReporterFd. Both sides are the same build, so
// the records travel as plain bytes.

// The end request of a live report, made ready before any crash (building it
// needs the API client and the heap) and sent by the reporter.
struct LiveReportEnd {
    int64_t report_id = 0;   // 0: no report was live
    int64_t ffmpeg_pid = 0;  // its push process, 0 when none ran
    char host[256] = {};     // where the request goes, over TLS
    uint16_t port = 0;
    uint32_t request_size = 0;  // 0: nothing was made ready for this report
    char request[8192] = {};    // the whole HTTP request
};

// The crashed process's first message.
struct CrashHandOver {
    CrashReport report;
    char dump_name[32] = {};  // relative: both work in the same folder
    // The Qt platform of the crashed application's screen; empty where it
    // had none that shows windows, so no box is shown.
    char screen_platform[32] = {};
    LiveReportEnd end;
};

constexpr int kReporterFd = 3;
constexpr char kReporterArgument[] = "--crash-reporter";

// One byte each, after the hand-over: from the crashed process whether its
// dump was written, from the reporter that the box is shown. The reporter's
// exit closes the socket.
constexpr char kDumpWritten = 'D';
constexpr char kDumpMissing = 'N';
constexpr char kBoxShown = 'B';

// The whole of `size` bytes over the socket, or false when it closed first.
// Async-signal-safe; a peer that is gone raises no SIGPIPE.
bool SendWhole(int socket, const void* data, size_t size);
bool ReadWhole(int socket, void* data, size_t size);
