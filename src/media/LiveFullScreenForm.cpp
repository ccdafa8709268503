/*
 * Scales a report page to the form and, for the presenter, lays tips, a bullet switch and an
 * online count over it. The form turns no pages itself: keys and clicks go to the host found
 * through the Qt parent, and pages come in through SetPagePixmap. Both SetPagePixmap and a resize
 * redraw from the same kept pixmap. Two flags steer the overlays: nothing is placed before
 * ShowFullScreen sets them, and TipHide later clears the one for the tips.
 */
#include "LiveFullScreenForm.h"

#include "FullScreenOverlay.h"
#include "LiveFullScreenHost.h"
#include "PageTurnKeys.h"
#include "common/Logging.h"
#include "report/BulletManager.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

namespace {

constexpr int kTipMs = 2000;

QString OnlineCountText(int count)
{
    return QStringLiteral("在线人数：") + QString::number(count);
}

}  // namespace

// The tip and count labels are members parented to member boxes. The header declares the boxes
// first, so the labels are destroyed first; in the other order a box would delete a child that is
// not on the heap.
LiveFullScreenForm::LiveFullScreenForm(QWidget* parent)
    : FullScreenForm(parent),
      exit_tip_label_(&exit_tip_box_),
      end_tip_label_(&end_tip_box_),
      online_count_label_(&online_count_box_)
{
    setObjectName(QStringLiteral("LiveFullScreenForm"));
    // Without a selector this rule reaches child widgets too, so the page label and the check box
    // set backgrounds of their own.
    setStyleSheet(QStringLiteral("background: black;"));

    page_label_ = new QLabel;
    page_label_->setObjectName(QStringLiteral("page_label_"));
    page_label_->setStyleSheet(QStringLiteral("background-color:#FFFFFF;"));
    page_label_->setAlignment(Qt::AlignCenter);
    page_layout_.addWidget(page_label_);
    page_layout_.setContentsMargins(0, 0, 0, 0);
    page_layout_.setSpacing(0);
    setLayout(&page_layout_);
}

LiveFullScreenForm::~LiveFullScreenForm() = default;

LiveFullScreenHost* LiveFullScreenForm::Host() const
{
    // The host interface is no QObject, so qobject_cast does not apply. The result is null when
    // the parent is no host, and callers must test for it.
    return dynamic_cast<LiveFullScreenHost*>(parent());
}

void LiveFullScreenForm::SetPagePixmap(const QPixmap& page)
{
    // Kept unscaled, so each resize scales from the original and not from an already scaled copy.
    page_ = page;
    ShowScaledPage();
}

void LiveFullScreenForm::ShowScaledPage()
{
    if (page_.isNull())
        return;
    // Fills the screen one way; black bars fill the rest.
    const QPixmap scaled = page_.scaled(size(), Qt::KeepAspectRatio, Qt::FastTransformation);
    page_label_->setPixmap(scaled);
    // The label shrinks to the picture, which lets mousePressEvent tell page from bars: a
    // 1600x1200 page on a 1920x1080 form becomes 1440x1080, leaving 480 pixels of width to the
    // bars.
    page_label_->setFixedSize(scaled.size());
}

void LiveFullScreenForm::ShowFullScreen()
{
    AttachOverlay(&exit_tip_box_, &exit_tip_label_, this);
    exit_tip_label_.setText(QStringLiteral("ESC退出全屏"));
    exit_tip_label_.setAlignment(Qt::AlignCenter);
    AttachOverlay(&end_tip_box_, &end_tip_label_, this);
    end_tip_label_.setText(QStringLiteral("报告结束请关闭直播"));
    end_tip_label_.setAlignment(Qt::AlignCenter);

    AttachOverlay(&bullet_switch_box_, nullptr, this);
    bullet_switch_label_ = new QLabel(&bullet_switch_box_);
    bullet_switch_label_->setObjectName(QStringLiteral("bullet_switch_label_"));
    bullet_check_box_ = new QCheckBox(QStringLiteral("弹幕"));
    bullet_check_box_->setObjectName(QStringLiteral("bullet_check_box_"));
    bullet_check_box_->setStyleSheet(QStringLiteral("background-color: transparent;"));
    // Keyboard focus stays off the switch, so a click on it does not take the page keys and Escape
    // away from the form.
    bullet_check_box_->setFocusPolicy(Qt::NoFocus);
    LiveFullScreenHost* host = Host();
    bullet_check_box_->setChecked(host && host->IsShowingBullets());
    connect(bullet_check_box_, &QCheckBox::clicked, this, [this](bool checked) {
        if (LiveFullScreenHost* owner = Host())
            owner->SetShowingBullets(checked);
    });
    auto* switch_layout = new QGridLayout(bullet_switch_label_);
    switch_layout->setContentsMargins(10, 0, 0, 0);
    switch_layout->addWidget(bullet_check_box_);

    AttachOverlay(&online_count_box_, &online_count_label_, this);
    online_count_label_.setAlignment(Qt::AlignCenter);
    // A count arriving before the flags below are set is only stored and written; LayOutOverlays
    // then places the box for it.
    if (host)
        host->ConnectFullScreenUserCount(this);

    overlays_shown_ = true;
    tips_shown_ = true;
    LayOutOverlays();
    ShowOnlineCount();
    for (QLabel* box : {&exit_tip_box_, &end_tip_box_, &bullet_switch_box_, &online_count_box_}) {
        box->show();
        box->raise();
    }
    QTimer::singleShot(kTipMs, this, &LiveFullScreenForm::TipHide);
}

void LiveFullScreenForm::LayOutOverlays()
{
    if (!overlays_shown_)
        return;
    if (tips_shown_) {
        PlaceOverlay(&exit_tip_box_, &exit_tip_label_, ExitTipPlacement(size()));
        PlaceOverlay(&end_tip_box_, &end_tip_label_, EndTipPlacement(size()));
    }
    PlaceOverlay(&bullet_switch_box_, bullet_switch_label_, BulletSwitchPlacement(size()));
    PlaceOverlay(&online_count_box_, &online_count_label_, OnlineCountPlacement(size(), online_user_count));
}

void LiveFullScreenForm::TipHide()
{
    tips_shown_ = false;
    exit_tip_box_.hide();
    end_tip_box_.hide();
}

void LiveFullScreenForm::ShowOnlineCount()
{
    online_count_label_.setText(OnlineCountText(online_user_count));
}

void LiveFullScreenForm::OnOnlineUserCountChange(int user_count)
{
    // Stored first, because ShowOnlineCount and later layouts read the member.
    online_user_count = user_count;
    if (overlays_shown_)
        PlaceOverlay(&online_count_box_, &online_count_label_, OnlineCountPlacement(size(), user_count));
    ShowOnlineCount();
}

void LiveFullScreenForm::OnReceiveBullet(VLBullet bullet)
{
    qCDebug(lcMedia).noquote() << "bullet text:" << bullet.content;
    const LiveFullScreenHost* host = Host();
    if (!host || !host->IsShowingBullets())
        return;
    BulletManager::instance()->ShowBullet(bullet, this);
}

void LiveFullScreenForm::keyPressEvent(QKeyEvent* event)
{
    LiveFullScreenHost* host = Host();
    if (!host)
        return;
    switch (PageTurnOfKey(event->key())) {
        case PageTurn::Next:
            host->ShowNextPage();
            return;
        case PageTurn::Previous:
            host->ShowPreviousPage();
            return;
        case PageTurn::None:
            break;
    }
    // Closing goes through the host, which also disconnects the form, and comes last so that no
    // member is used afterwards.
    if (event->key() == Qt::Key_Escape)
        host->CloseLiveFullScreenForm();
}

void LiveFullScreenForm::mousePressEvent(QMouseEvent* event)
{
    // Presses on the black bars and the boxes do nothing.
    if (event->button() != Qt::LeftButton || !page_label_->geometry().contains(event->pos()))
        return;
    if (LiveFullScreenHost* host = Host())
        host->ShowNextPage();
}

void LiveFullScreenForm::resizeEvent(QResizeEvent* event)
{
    FullScreenForm::resizeEvent(event);
    ShowScaledPage();
}
