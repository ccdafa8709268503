#pragma once

#include <QString>

namespace vltest {

// A PulseAudio server of the test's own, with one null sink "vsink" whose
// monitor "vsink.monitor" is an audio input that hears silence. It runs in a
// runtime folder of the sandbox (XDG_RUNTIME_DIR is pointed at it, so the
// program and its children find it) and is killed on destruction. Start it
// before anything asks Qt for audio devices: Qt binds its PulseAudio plugin
// at the first question.
class PulseAudioServer {
public:
    PulseAudioServer();
    ~PulseAudioServer();
    PulseAudioServer(const PulseAudioServer&) = delete;
    PulseAudioServer& operator=(const PulseAudioServer&) = delete;

    bool Start();  // waits (bounded) until the server answers
    void Stop();
    bool IsRunning() const { return running_; }

private:
    QString runtime_dir_;
    bool running_ = false;
};

}  // namespace vltest
