#pragma once

#include <QPointer>
#include <QVector>
#include <QWidget>

class QLabel;
class QPushButton;
class VideoBaseForm;
class VideoFullScreenForm;

// The video a live report shows instead of its slides: a VideoBaseForm over
// a white bar with the report clock, a play/pause button and "返回直播". It
// keeps full-screen copies of the video: one on each of the first two screens
// that is not the presenter's (opened as soon as the video is chosen, so the
// audience sees it) and, on request, one on the presenter's own screen.
//
// The embedded player is the one that counts and the only one heard: every
// copy is muted and follows its play and pause, its seeks (the audience
// copies) and its rewind at the end. "返回直播" stops and closes every player
// and form and emits ReturnLive. A copy closed by other means is forgotten
// when it is destroyed.
class ReportVideoPlayerWidget : public QWidget {
    Q_OBJECT

public:
    explicit ReportVideoPlayerWidget(QWidget* parent = nullptr);
    ~ReportVideoPlayerWidget() override;

    // Opens the copies on the other screens. Once, right after the source of
    // `video_base_form_` was set.
    void ShowFullScreenForms();
    // Opens the copy on the presenter's screen, in place of an earlier one.
    void ShowMainFullScreenWidget();

    VideoBaseForm* video_base_form_ = nullptr;
    QLabel* clock_label_ = nullptr;
    QPushButton* return_live_button_ = nullptr;

    VideoFullScreenForm* main_full_screen_form() const { return main_full_screen_form_; }
    // The audience copies that are still open, in the order of their screens.
    QVector<VideoFullScreenForm*> full_screen_forms() const;

signals:
    void ReturnLive();

public slots:
    void OnVideoPlayStateChanged(bool isPaused);
    void OnVideoScreenClicked();
    void OnPlayButtonClicked();
    void OnReturnLiveButtonClicked();
    void OnTryCloseMainFullScreenForm();
    void OnVideoProgressMoved(int position);

private:
    void BuildControlBar();
    // A copy of the embedded video, where it is now, muted, on this player.
    VideoFullScreenForm* NewFullScreenForm();
    void ConnectFullScreenForm(VideoFullScreenForm* form);
    // The presenter's copy first (when open), then the audience copies.
    QVector<VideoFullScreenForm*> Copies() const;
    void OnVideoFinished();

    QWidget* video_area_widget_ = nullptr;
    QWidget* control_bar_widget_ = nullptr;
    QPushButton* play_button_ = nullptr;
    QPointer<VideoFullScreenForm> main_full_screen_form_;
    // Guarded: a copy closed by other means drops out by itself.
    QVector<QPointer<VideoFullScreenForm>> full_screen_forms_;
    bool is_playing_ = false;
};
