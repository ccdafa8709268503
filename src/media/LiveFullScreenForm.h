#pragma once

#include "media/FullScreenForm.h"
#include "model/VLBullet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

class LiveFullScreenHost;
class QCheckBox;

// The current page of a live voice report, full screen on one screen: a
// black window with the page scaled to fit and centred. Its Qt parent is the
// voice report form (a LiveFullScreenHost), which turns the pages of every
// form. As an audience mirror it shows only the page; as the presenter's
// form (ShowFullScreen) it also shows "ESC退出全屏" and "报告结束请关闭直播"
// for 2 s, the "弹幕" switch and the online count, and flies the bullets.
// Page keys and left clicks on the page turn the page for everyone; Escape
// closes the presenter's form.
class LiveFullScreenForm : public FullScreenForm {
    Q_OBJECT

public:
    explicit LiveFullScreenForm(QWidget* parent);
    ~LiveFullScreenForm() override;

    // Shows a page, scaled to the form (and scaled again when the window
    // system gives the form its final size).
    void SetPagePixmap(const QPixmap& page);
    // Lays the tips, the bullet switch and the online count over the page.
    // For the presenter's form, once it is full screen and has its page.
    void ShowFullScreen();

    // The audience count shown in the count box; set before ShowFullScreen.
    int online_user_count = 0;

public slots:
    void TipHide();
    void OnReceiveBullet(VLBullet bullet);
    void OnOnlineUserCountChange(int user_count);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void LayOutOverlays() override;

private:
    LiveFullScreenHost* Host() const;
    void ShowScaledPage();
    void ShowOnlineCount();

    QLabel* page_label_ = nullptr;
    QLabel exit_tip_box_;
    QLabel end_tip_box_;
    QLabel online_count_box_;
    QLabel bullet_switch_box_;
    QLabel exit_tip_label_;
    QLabel end_tip_label_;
    QLabel online_count_label_;
    QLabel* bullet_switch_label_ = nullptr;
    QCheckBox* bullet_check_box_ = nullptr;
    QHBoxLayout page_layout_;
    QPixmap page_;
    bool overlays_shown_ = false;
    bool tips_shown_ = false;
};
