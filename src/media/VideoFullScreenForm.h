#pragma once

#include "media/FullScreenForm.h"

#include <QLabel>
#include <QUrl>

class VideoBaseForm;

// The video of a live report full screen on one screen: a VideoBaseForm
// without its control bar fills the window. It decides nothing after it has
// opened: clicks on the picture and Space, Return and Enter go up as
// VideoScreenClicked, Escape as TryCloseMainFullScreenForm, and the report
// video player acts. The presenter's own form shows "ESC退出全屏" for 2 s.
class VideoFullScreenForm : public FullScreenForm {
    Q_OBJECT

public:
    // `position`: where the video starts, in seconds (the embedded player's
    // position, so that a copy shows what the presenter's player shows).
    VideoFullScreenForm(int source_type, const QUrl& url, bool is_playing, int position, QWidget* parent);
    ~VideoFullScreenForm() override;

    // Shows the exit tip for 2000 ms, placed for the form's size (and placed
    // again should the window system resize the form meanwhile).
    void ShowTip();

    VideoBaseForm* video_base_form_ = nullptr;

signals:
    void TryCloseMainFullScreenForm();
    void VideoPlayStateChanged(bool is_paused);
    void VideoScreenClicked();

public slots:
    void TipHide();
    void OnVideoPlayStateChanged(bool is_paused);
    void OnVideoScreenClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void LayOutOverlays() override;

private:
    QLabel exit_tip_box_;
    QLabel exit_tip_label_;
    bool tip_shown_ = false;
};
