#pragma once

#include <QObject>
#include <QString>

// The image grid, the video card and the voice clip strip, and the pictures
// cards ask for when they are made.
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
    void PicturesComeWithoutScrolling_data();
    void PicturesComeWithoutScrolling();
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
