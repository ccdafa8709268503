#pragma once

#include "media/VideoPlaybackControls.h"

#include <QUrl>
#include <QWidget>

#include <memory>

class MpvObject;
class QLabel;
class QPushButton;
class QSlider;

// The black video surface with play controls that the report-side players
// are built from: the picture centred, a transparent click area over all of
// it and a half-transparent bar with the position slider and the time text
// along its bottom. It opens its video when shown, playing or paused as its
// owner chose; rewinds to the start and pauses when the video ends; and
// reports clicks, slider moves and pause changes. Play and pause after the
// show are its owner's business, through `mpv_object_`.
class VideoBaseForm : public QWidget {
    Q_OBJECT

public:
    explicit VideoBaseForm(QWidget* parent = nullptr);
    ~VideoBaseForm() override;

    // Set by the owner before the first show. Type 0 opens `url` as a network
    // address, 1 as a local file; any other value opens nothing.
    int source_type = 1;
    QUrl url;
    // On show: true plays, false waits paused on the first frame.
    bool auto_play = false;
    // The last slider position in whole seconds. A value set before the
    // first show is where that show starts the video.
    int current_position = 0;

    MpvObject* mpv_object_ = nullptr;
    QWidget* play_control_container_ = nullptr;

    static QString FormatTime(double seconds) { return FormatPlayTime(seconds); }

signals:
    void VideoProgressMoved(int position);
    void VideoPlayStateChanged(bool is_paused);
    void VideoScreenClicked();
    // The video played to its end; the form has rewound it and paused.
    void VideoFinished();

public slots:
    void OnPositionChanged(double time);
    void OnDurationChanged(double duration);
    void OnVideoPlayStopped();
    void OnVideoPlayPausedChanged(bool isPaused);
    void OnSliderMoved(int position);
    void OnSliderPressed();
    void OnScreenClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControlBar();
    void OnPlaybackStarted();

    QPushButton* play_area_button_ = nullptr;
    QSlider* progress_slider_ = nullptr;
    QLabel* time_label_ = nullptr;
    std::unique_ptr<PlayProgress> progress_;
    std::unique_ptr<PlayedFile> played_file_;
    // Where the video opened by the next show starts, in seconds.
    int start_position_ = 0;
    bool shown_before_ = false;
};
