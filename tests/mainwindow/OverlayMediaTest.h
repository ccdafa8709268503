#pragma once

#include "FakePlatform.h"

#include <QObject>
#include <QString>

#include <memory>

// The overlay host's video and image pages on the real main window: what
// the activity cards' signals open, and what closing leaves behind.
class OverlayMediaTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void PlayingAVideo_data();
    void PlayingAVideo();
    void UntrustedServerIsNotPlayed();
    void VideoOverAnotherPageReturnsToIt();
    void BrowsingImages_data();
    void BrowsingImages();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
    QString clip_;
};
