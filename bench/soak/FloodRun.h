#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace vltest {
class FakePlatform;
}

// The logged-in client under a flood of valid like envelopes on "/chat"
// (the local platform's POST /events/flood: up to `per_second` for
// `seconds`, emitted while the connection takes them), or of envelopes that
// do not parse (`garbage`). Samples the process's memory every 200 ms and
// the GUI thread's longest stall (a 20 ms timer's lateness), then waits
// until every emitted like has reached the GUI thread as a notice, and
// prints: emitted, acknowledged and received likes, the chat connections
// made meanwhile, peak and final memory, and what the client's log holds
// (its files, and standard error when that is a file). Quits the
// application when done.
class FloodRun : public QObject {
public:
    FloodRun(const vltest::FakePlatform& platform, int per_second, int seconds, bool garbage);

    void Start();

private:
    void Sample();
    void PushMarker();
    void CheckDone();
    void Finish();

    const vltest::FakePlatform& platform_;
    const int per_second_;
    const int seconds_;
    const bool garbage_;
    QElapsedTimer clock_;
    QTimer sample_timer_;
    QTimer stall_timer_;
    qint64 last_tick_ms_ = 0;
    qint64 longest_stall_ms_ = 0;
    qint64 received_ = 0;
    qint64 emitted_ = 0;
    qint64 acked_ = 0;
    bool emitting_ = true;
    qint64 emission_ms_ = 0;
    int handshakes_before_ = 0;
    double peak_rss_mb_ = 0;
    double peak_anonymous_mb_ = 0;
    double peak_heap_mb_ = 0;
};
