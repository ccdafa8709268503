#pragma once

#include <QObject>
#include <QString>

// The image grid, the video card and the voice clip strip.
class MediaCardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void ImageGrid_data();
    void ImageGrid();
    void ThumbnailsFromTheStorage();
    void GridFollowsTheMainWindow();
    void VideoCard();
    void VideoWithoutFrame();
    void PicturesComeWhenScrolledTo();
    void VoiceTimeText_data();
    void VoiceTimeText();
    void VoiceStripLooksAsItsSheet();
    void ClipAThenClipB();
    void PausedStripTakesTheSoundAlong();
    void OnlyAStillClickPlays();

private:
    QString long_clip_;
    QString short_clip_;
};
