#pragma once

#include "FakePlatform.h"
#include "PulseAudioServer.h"

#include <QObject>

#include <memory>

// The live push with a real ffmpeg capturing a PulseAudio null sink and
// pushing to a loopback RTMP receiver of the local platform.
class LiveAudioPushTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void PushesAacInFlvToTheReceiver();
    void StartsAgainWithAGrowingPause();
    void RefusesAnAddressThatIsNoStream_data();
    void RefusesAnAddressThatIsNoStream();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
    vltest::PulseAudioServer pulse_;
};

// Without any PulseAudio source: no ffmpeg, the toast and its log line.
class LiveAudioPushWithoutInputTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void ShowsThatNoInputExists();
};
