#pragma once

#include "FakePlatform.h"
#include "PulseAudioServer.h"

#include <QObject>

#include <memory>

// The voice report form: a report from its setting to its end, a pre-posted
// report on its stored slides, page turning, the presenter's full-screen view
// with its bullets, against the local platform and its classroom server.
class VoiceReportFormTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void SetsUpGoesLiveAndEnds();
    void ACancelledPostNeverGoesLive_data();
    void ACancelledPostNeverGoesLive();
    void PrepostReportShowsItsStoredSlides_data();
    void PrepostReportShowsItsStoredSlides();
    void FullScreenViewIsOneAndFliesTheReportsBullets();

private:
    vltest::PulseAudioServer pulse_;
    std::unique_ptr<vltest::FakePlatform> platform_;
};
