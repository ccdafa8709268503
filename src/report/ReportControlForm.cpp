/*
 * Builds the presenter's control panel and keeps it in step with a live report. Three columns
 * stand side by side: the report's details, the current slide above a bar of controls, and the
 * received bullets above an input field. SetReport supplies the ids and the context that later
 * steps compare and send; StartLiveTimers and StartConnectivityInspection set the periodic work
 * going, while socket signals bring in counts, bullets and the connection state. Page turns and
 * full screen are only requested by signals, and the page to show comes in through ShowPagePixmap.
 * OnEndReportLiveFinished stops the periodic work once the server has accepted the end.
 */
#include "ReportControlForm.h"

#include "BulletItemWidget.h"
#include "common/AliveGuard.h"
#include "common/Logging.h"
#include "common/ServerSettings.h"
#include "common/SignalForwarder.h"
#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"
#include "common/constants/StyleSheets.h"
#include "edu_msgevent.pb.h"
#include "media/PageTurnKeys.h"
#include "model/CommentText.h"
#include "model/VLComment.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "realtime/VLSocketClient.h"
#include "realtime/rules/BulletRules.h"
#include "session/CurrentUserInfo.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/WidgetUtilities.h"
#include "widgets/image/ImageLoader.h"
#include "widgets/list/ListForm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const QString kTextUserCount = QStringLiteral("在线人数：");
const QString kTextEndLiveFailed = QStringLiteral("结束直播失败，请检查网络后重试！");
const QString kTextSendBulletFailed = QStringLiteral("发送弹幕失败");
// Distance from the form's right edge to the button's left edge: 40 for the button, a gap of 24, 2
// for the separator and 340 for the bullet panel. In a form 1920 wide the button starts at 1514
// and ends at 1554, 24 short of the slide area's edge at 1578. A change to any of these widths has
// to be carried over here.
const int kFullScreenButtonRightOffset = 406;

// The rest must begin with ";", because it follows directly after the font family's value.
QString FontSheet(const QString& rest)
{
    return QStringLiteral("font-family: ") + kUiFontFamily + rest;
}

// Plain text, so that names and descriptions typed by users are shown literally and never read as
// markup.
QLabel* NewLabel(QWidget* parent, const QRect& geometry, const QString& rest)
{
    auto* label = new QLabel(parent);
    label->setGeometry(geometry);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(FontSheet(rest));
    return label;
}

QWidget* NewSeparator()
{
    auto* separator = new QWidget;
    separator->setFixedWidth(2);
    separator->setStyleSheet(QStringLiteral("background: #E5E5E5;"));
    return separator;
}

// Measures with the label's own font and current width, so the font and the geometry must be set
// before this is called.
QString ElidedToWidth(const QLabel* label, const QString& text)
{
    return label->fontMetrics().elidedText(text, Qt::ElideRight, label->width());
}

}  // namespace

// The Build methods come first, because the connections below need the send button, the input
// field and the bullet list they create. The side panels and separators have fixed widths, 400 +
// 340 + 2 + 2 = 744 in all, and the centre takes the rest: 1176 of a form 1920 wide.
ReportControlForm::ReportControlForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ReportControlForm"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(BuildInformationPanel());
    layout->addWidget(NewSeparator());
    center_stack_ = new QStackedWidget;
    center_stack_->addWidget(BuildSlidePage());
    layout->addWidget(center_stack_);
    layout->addWidget(NewSeparator());
    layout->addWidget(BuildBulletPanel());

    // The button belongs to no layout. It floats over the slide area, so it is placed by hand here
    // and again in AdjustSlideView, and raised above the widgets that the layout added before it.
    full_screen_button_.setParent(this);
    full_screen_button_.setObjectName(QStringLiteral("full_screen_button_"));
    full_screen_button_.setFixedSize(40, 40);
    full_screen_button_.setIcon(QIcon(kImgFullScreen));
    full_screen_button_.setIconSize(QSize(40, 40));
    full_screen_button_.setCursor(Qt::PointingHandCursor);
    full_screen_button_.setFocusPolicy(Qt::NoFocus);
    full_screen_button_.setStyleSheet(QStringLiteral("border: 0px;"));
    full_screen_button_.move(width() - kFullScreenButtonRightOffset, 24);
    full_screen_button_.raise();

    connect(&full_screen_button_, &QPushButton::clicked, this, &ReportControlForm::FullScreenRequested);
    connect(&previous_page_button_, &QPushButton::clicked, this, &ReportControlForm::PreviousPageRequested);
    connect(&next_page_button_, &QPushButton::clicked, this, &ReportControlForm::NextPageRequested);
    connect(&close_live_button_, &QPushButton::clicked, this,
            &ReportControlForm::OnCloseLivePushButtonClicked);
    connect(send_button_, &QPushButton::clicked, this, &ReportControlForm::OnSendBulletButtonClicked);
    connect(bullet_input_, &QLineEdit::textChanged, this, &ReportControlForm::OnBulletLineEditTextChanged);
    connect(bullet_list_->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            &ReportControlForm::OnBulletListFormScrollBarRangeChanged);

    clock_timer_.setInterval(1000);
    connect(&clock_timer_, &QTimer::timeout, this, &ReportControlForm::OnClockTick);
    audience_timer_.setInterval(3000);
    connect(&audience_timer_, &QTimer::timeout, this, &ReportControlForm::OnAudienceQuery);
    // The form listens to its own signal, so a new count reaches the label by the same route as
    // any other listener.
    connect(this, &ReportControlForm::UserCountChanged, this, &ReportControlForm::UpdateUserCountLabel);

    VLSocketClient* client = VLSocketClient::instance();
    connect(client, &VLSocketClient::ReceiveBullet, this, &ReportControlForm::OnReceiveBullet);
    connect(client, &VLSocketClient::UpdateUserCount, this, &ReportControlForm::OnUpdateUserCount);
    connect(client, &VLSocketClient::EduClientConnectStateChange, this,
            &ReportControlForm::OnEduClientConnectStateChange);
}

ReportControlForm::~ReportControlForm() = default;

// Returns the panel without a parent; the constructor's layout adopts it. The labels sit at fixed
// positions in an inner widget as wide as the panel, so a long text cannot push its neighbours: it
// is elided or wrapped within its own rectangle.
QWidget* ReportControlForm::BuildInformationPanel()
{
    report_control_widget_ = new QWidget;
    report_control_widget_->setObjectName(QStringLiteral("report_control_widget_"));
    report_control_widget_->setFixedWidth(400);
    report_control_widget_->setAttribute(Qt::WA_StyledBackground);
    report_control_widget_->setStyleSheet(QStringLiteral("#report_control_widget_{background: #FFFFFF;}"));
    auto* inner = new QWidget;
    inner->setFixedWidth(400);
    auto* layout = new QVBoxLayout(report_control_widget_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(inner);

    portrait_label_ = new QLabel(inner);
    portrait_label_->setObjectName(QStringLiteral("group_portrait_label_"));
    portrait_label_->setGeometry(56, 48, 56, 56);
    portrait_label_->setScaledContents(true);
    group_name_label_ =
        NewLabel(inner, QRect(136, 55, 208, 21), QStringLiteral(";font-size: 16px;color: #333333;"));
    group_name_label_->setObjectName(QStringLiteral("group_name_label_"));
    group_description_label_ =
        NewLabel(inner, QRect(136, 80, 208, 19), QStringLiteral(";font-size: 14px;color: #999999;"));
    group_description_label_->setObjectName(QStringLiteral("group_description_label_"));
    QLabel* caption =
        NewLabel(inner, QRect(56, 144, 72, 20), QStringLiteral(";font-size: 16px;color: #999999;"));
    caption->setText(QStringLiteral("报告简要"));
    auto* line = new QWidget(inner);
    line->setGeometry(56, 172, 288, 1);
    line->setStyleSheet(QStringLiteral("background: #E5E5E5;"));
    report_text_label_ =
        NewLabel(inner, QRect(56, 189, 288, 600), QStringLiteral(";font-size: 18px;color: #333333;"));
    report_text_label_->setObjectName(QStringLiteral("report_text_label_"));
    report_text_label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    report_text_label_->setWordWrap(true);
    return report_control_widget_;
}

// The page and its main parts are members of the form, not heap objects; the layouts only give
// them their parents and places. The bar below has a fixed height, so the slide area takes the
// height that remains.
QWidget* ReportControlForm::BuildSlidePage()
{
    slide_area_.setObjectName(QStringLiteral("slide_area_"));
    slide_area_.setStyleSheet(QStringLiteral("background: black;"));
    auto* slide_layout = new QHBoxLayout(&slide_area_);
    slide_layout->setContentsMargins(0, 0, 0, 0);
    slide_layout->setSpacing(0);
    slide_label_.setObjectName(QStringLiteral("slide_label_"));
    // Lets a click or the wheel move the focus from the input field to the slide. A plain label
    // ignores key presses, so they travel up to the form's keyPressEvent and turn pages.
    slide_label_.setFocusPolicy(Qt::WheelFocus);
    slide_label_.setStyleSheet(QStringLiteral("background: white;"));
    // Centred instead of stretched: the label is exactly as large as the scaled page, and the
    // black area shows around it.
    slide_layout->addWidget(&slide_label_, 0, Qt::AlignCenter);

    bottom_bar_.setFixedHeight(108);
    bottom_bar_.setStyleSheet(QStringLiteral("background:#ffffff;"));
    auto* clock_box = new QWidget;
    clock_box->setFixedHeight(64);
    auto* clock_layout = new QVBoxLayout(clock_box);
    clock_layout->setContentsMargins(0, 0, 0, 0);
    clock_layout->setSpacing(0);
    clock_layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    clock_label_.setObjectName(QStringLiteral("clock_label_"));
    // 92 at the least, wider where the UI font draws the time wider.
    clock_label_.setMinimumWidth(92);
    clock_label_.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    clock_label_.setStyleSheet(FontSheet(QStringLiteral(";font-size: 22px;color: #999999;")));
    connectivity_label_ = new QLabel;
    connectivity_label_->setObjectName(QStringLiteral("connectivity_label_"));
    connectivity_label_->setFixedSize(24, 24);
    connectivity_label_->setScaledContents(true);
    // Shown until the first ping output has been graded.
    connectivity_label_->setPixmap(QPixmap(kImgNetworkGood));
    clock_layout->addWidget(&clock_label_);
    // Aligned, the fixed icon leaves the box as wide as the clock needs.
    clock_layout->addWidget(connectivity_label_, 0, Qt::AlignLeft);

    previous_page_button_.setObjectName(QStringLiteral("previous_page_button_"));
    previous_page_button_.setFixedSize(40, 40);
    previous_page_button_.setCursor(Qt::PointingHandCursor);
    previous_page_button_.setToolTip(QStringLiteral("上一页"));
    previous_page_button_.setStyleSheet(ImageButtonStyle(kImgSlideLeft, kImgSlideLeftHover));
    page_label_.setObjectName(QStringLiteral("page_label_"));
    page_label_.setMaximumWidth(160);
    page_label_.setAlignment(Qt::AlignCenter);
    // ShowPagePixmap colours the page number with a font tag, which needs rich text.
    page_label_.setTextFormat(Qt::RichText);
    page_label_.setStyleSheet(FontSheet(QStringLiteral(";color:#3F3F3F;font-size:22px;")));
    next_page_button_.setObjectName(QStringLiteral("next_page_button_"));
    next_page_button_.setFixedSize(40, 40);
    next_page_button_.setCursor(Qt::PointingHandCursor);
    next_page_button_.setToolTip(QStringLiteral("下一页"));
    next_page_button_.setStyleSheet(ImageButtonStyle(kImgSlideRight, kImgSlideRightHover));
    close_live_button_.setObjectName(QStringLiteral("close_live_button_"));
    close_live_button_.setFixedSize(92, 40);
    close_live_button_.setCursor(Qt::PointingHandCursor);
    close_live_button_.setText(QStringLiteral("结束直播"));
    close_live_button_.setStyleSheet(
        QStringLiteral("QPushButton{font-family: ") + kUiFontFamily +
        QStringLiteral(";font-size:16px;border-radius:8px;background:#FFE9EC;color:#BA293B;}"
                       "QPushButton:hover{background:#FDDEE2;}"));

    auto* bar_layout = new QHBoxLayout(&bottom_bar_);
    bar_layout->setContentsMargins(24, 0, 24, 0);
    bar_layout->setSpacing(0);
    bar_layout->addWidget(clock_box);
    bar_layout->addStretch();
    bar_layout->addWidget(&previous_page_button_);
    bar_layout->addWidget(&page_label_);
    bar_layout->addWidget(&next_page_button_);
    bar_layout->addStretch();
    bar_layout->addWidget(&close_live_button_);

    auto* page_layout = new QVBoxLayout(&slide_page_);
    page_layout->setContentsMargins(0, 0, 0, 0);
    page_layout->setSpacing(0);
    page_layout->addWidget(&slide_area_);
    page_layout->addWidget(&bottom_bar_);
    return &slide_page_;
}

// Stacks the audience count, the state of the comment server, the bullet list and the send area.
// The list is the one part without a fixed height, so it takes up the changes in the form's
// height.
QWidget* ReportControlForm::BuildBulletPanel()
{
    report_bullet_widget_ = new QWidget;
    report_bullet_widget_->setObjectName(QStringLiteral("report_bullet_widget_"));
    report_bullet_widget_->setFixedWidth(340);
    report_bullet_widget_->setAttribute(Qt::WA_StyledBackground);
    report_bullet_widget_->setStyleSheet(QStringLiteral("#report_bullet_widget_{background-color:#f5f5f5;}"));

    user_count_label_ = new QLabel;
    user_count_label_->setObjectName(QStringLiteral("user_count_label_"));
    user_count_label_->setAlignment(Qt::AlignCenter);
    user_count_label_->setFixedHeight(56);
    user_count_label_->setStyleSheet(
        FontSheet(QStringLiteral(";font-size:16px;background:#F5F5F5;color:#333333;")));
    comment_server_label_ = new QLabel;
    comment_server_label_->setObjectName(QStringLiteral("comment_server_label_"));
    comment_server_label_->setFixedHeight(56);
    comment_server_label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    comment_server_label_->setContentsMargins(24, 0, 0, 0);
    comment_server_label_->setStyleSheet(
        FontSheet(QStringLiteral(";font-size:16px;background:#F5F5F5;color:#999999;")));

    auto* list_container = new QWidget;
    list_container->setObjectName(QStringLiteral("bullet_list_widget_"));
    list_container->setAttribute(Qt::WA_StyledBackground);
    list_container->setStyleSheet(QStringLiteral("#bullet_list_widget_{background:#FFFFFF;}"));
    bullet_list_ = new ListForm;
    bullet_list_->setObjectName(QStringLiteral("bullet_list_"));
    bullet_list_->setFrameShape(QFrame::NoFrame);
    bullet_list_->list_form_layout_->setContentsMargins(0, 0, 0, 0);
    bullet_list_->list_form_layout_->setSpacing(0);
    bullet_list_->setAttribute(Qt::WA_MacShowFocusRect, false);
    bullet_list_->setFocusPolicy(Qt::NoFocus);
    // White under the rows too, down to the send area.
    bullet_list_->list_form_widget_->setStyleSheet(QStringLiteral("background:#FFFFFF;"));
    bullet_list_->viewport()->setStyleSheet(QStringLiteral("background:#FFFFFF;"));
    SetSuspendedScrollBar(bullet_list_);
    auto* list_layout = new QVBoxLayout(list_container);
    list_layout->setContentsMargins(0, 0, 0, 0);
    list_layout->setSpacing(0);
    list_layout->addWidget(bullet_list_);

    auto* send_area = new QWidget;
    send_area->setObjectName(QStringLiteral("send_bullet_widget"));
    send_area->setFixedHeight(181);
    send_area->setAttribute(Qt::WA_StyledBackground);
    send_area->setStyleSheet(QStringLiteral("#send_bullet_widget{background:#F5F5F5;}"));
    bullet_input_ = new QLineEdit;
    bullet_input_->setObjectName(QStringLiteral("bullet_input_"));
    bullet_input_->setFixedSize(292, 48);
    bullet_input_->setPlaceholderText(QStringLiteral("说点什么..."));
    bullet_input_->setAttribute(Qt::WA_MacShowFocusRect, false);
    // The field takes the focus by a click, not by Tab. While it has the focus it receives the
    // keys before the form does.
    bullet_input_->setFocusPolicy(Qt::ClickFocus);
    bullet_input_->setStyleSheet(
        QStringLiteral("QLineEdit{font-family: ") + kUiFontFamily +
        QStringLiteral(";font-size:18px;border:0px;border-radius:8px;background:#FFFFFF;"
                       "color:#666666;padding-left: 8px;padding-right: 8px;}"));
    send_button_ = new QPushButton(QStringLiteral("发送"));
    send_button_->setObjectName(QStringLiteral("send_bullet_button_"));
    send_button_->setFixedSize(64, 37);
    send_button_->setCursor(Qt::PointingHandCursor);
    // Without a focus of its own, a click on the button leaves the cursor in the input field.
    send_button_->setFocusPolicy(Qt::NoFocus);
    send_button_->setStyleSheet(
        QStringLiteral("QPushButton{font-family: ") + kUiFontFamily +
        QStringLiteral(";font-size:16px;border-radius:8px;background:#E5E5E5;color:#216AE9;}"
                       "QPushButton:disabled{color:#AAAAAA;}"));
    // The field starts empty, and textChanged is not emitted until the text changes, so the
    // matching state is set by hand.
    send_button_->setEnabled(false);
    auto* send_layout = new QVBoxLayout(send_area);
    send_layout->setContentsMargins(24, 0, 24, 0);
    send_layout->setSpacing(0);
    send_layout->addSpacing(24);
    send_layout->addWidget(bullet_input_, 0, Qt::AlignHCenter);
    send_layout->addSpacing(8);
    send_layout->addWidget(send_button_, 0, Qt::AlignRight);
    send_layout->addStretch();

    auto* layout = new QVBoxLayout(report_bullet_widget_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(user_count_label_);
    layout->addWidget(comment_server_label_);
    layout->addWidget(list_container);
    layout->addWidget(send_area);

    // Both labels get their first text here, once they exist. The socket client signals changes
    // only, so its present state has to be asked for.
    UpdateUserCountLabel();
    OnEduClientConnectStateChange(VLSocketClient::instance()->edu_client_connect_state());
    return report_bullet_widget_;
}

// Keeps copies, so the caller's objects may go afterwards. A hidden form is filled by its next
// show event; a visible one gets none, so the handler is called directly. It does not use its
// event, which is why a null one will do.
void ReportControlForm::SetReport(const VLReport& report, const VLFavoGroup& group,
                                  const eduproto::CONTEXT& context)
{
    report_ = report;
    group_ = group;
    context_ = context;
    if (isVisible())
        showEvent(nullptr);
}

// page_index counts from 0: index 0 of 12 pages is shown as "1 / 12". The page is kept at its full
// size for later resizes.
void ReportControlForm::ShowPagePixmap(const QPixmap& page, const QPixmap&, int page_index, int page_count)
{
    current_page_ = page;
    ShowSlide();
    page_label_.setText(QStringLiteral("<font color=#216AE9>") + QString::number(page_index + 1) +
                        QStringLiteral("</font> / ") + QString::number(page_count));
}

// Fits the page into the slide area without distorting it. A page of 1600 x 1200 in an area of
// 1176 x 972 is limited by its width: the factor 0.735 gives 1176 x 882, with 45 pixels of black
// above and below. Each call scales from the kept original, since scaling the last result again
// would lose detail with every resize.
void ReportControlForm::ShowSlide()
{
    if (current_page_.isNull()) {
        // A null pixmap cannot be scaled, so without a page the label is just emptied.
        slide_label_.clear();
        return;
    }
    const QPixmap scaled =
        current_page_.scaled(slide_area_.size(), Qt::KeepAspectRatio, Qt::FastTransformation);
    slide_label_.setPixmap(scaled);
    slide_label_.setFixedSize(scaled.size());
}

// The button hangs on the form's right edge and has to follow its width even when there is no page
// to scale.
void ReportControlForm::AdjustSlideView()
{
    full_screen_button_.move(width() - kFullScreenButtonRightOffset, 24);
    if (!current_page_.isNull()) {
        qCDebug(lcReport) << "slide area:" << slide_area_.size();
        ShowSlide();
    }
}

// The start value has to be a valid time: a default QTime is invalid, and adding seconds to it
// would leave it so.
void ReportControlForm::StartLiveTimers()
{
    live_time_ = QTime(0, 0, 0);
    clock_timer_.start();
    audience_timer_.start();
}

// Assigning a new inspector destroys the one before, whose destructor ends its ping, so no two
// pings run for this form. The signal is connected before the ping starts, so the first grade is
// not missed.
void ReportControlForm::StartConnectivityInspection()
{
    inspector_ = std::make_unique<NetworkConnectivityInspector>(ServerSettings::instance().ApiHost());
    connect(inspector_.get(), &NetworkConnectivityInspector::UpdateConnectivityState, this,
            &ReportControlForm::OnUpdateNetworkConnectivityState);
    inspector_->StartPing();
}

// Adds one second for each tick of clock_timer_. QTime covers a single day, so after 23:59:59 the
// display goes on from 00:00:00.
void ReportControlForm::OnClockTick()
{
    live_time_ = live_time_.addSecs(1);
    clock_label_.setText(live_time_.toString(Qt::TextDate));
}

// Only sends the question, with the ids of the running report. The counts come in separately, as
// signals of the socket client handled in OnUpdateUserCount.
void ReportControlForm::OnAudienceQuery()
{
    qCDebug(lcReport) << "timer timeout, QueryUserCount";
    VLSocketClient::instance()->QueryUserCount(context_, int(report_.survey_id), int(report_.file.id), 1);
}

// A count is taken only if it carries the same survey_id and file id that OnAudienceQuery sends;
// one for another report or document would overwrite the right number. Bullets, by contrast, are
// matched by report_.id, so the two ids must not be swapped.
void ReportControlForm::OnUpdateUserCount(int user_count, int activity_id, int file_id)
{
    qCDebug(lcReport).nospace() << "update user count: " << user_count << " in report " << activity_id
                                << ", file " << file_id;
    if (qint64(activity_id) != report_.survey_id || qint64(file_id) != report_.file.id)
        return;
    user_count_ = user_count;
    // The first signal refreshes this form's label; the second carries the number itself, for a
    // listener outside the form.
    emit UserCountChanged();
    emit FullScreenUserCountChange(user_count);
}

void ReportControlForm::UpdateUserCountLabel()
{
    qCDebug(lcReport).noquote() << kTextUserCount << user_count_;
    user_count_label_->setText(kTextUserCount + QString::number(user_count_));
}

// Serves both as the slot for changes and as the way BuildBulletPanel shows the first state, so it
// must work without a report being set.
void ReportControlForm::OnEduClientConnectStateChange(VLSocketClientConnectState state)
{
    switch (state) {
        case VLSocketClientConnectState::Disconnected:
            comment_server_label_->setText(QStringLiteral("评论服务器已断开"));
            break;
        case VLSocketClientConnectState::Connecting:
            comment_server_label_->setText(QStringLiteral("评论服务器连接中..."));
            break;
        case VLSocketClientConnectState::Connected:
            comment_server_label_->setText(QStringLiteral("评论服务器已连接"));
            break;
    }
}

void ReportControlForm::OnUpdateNetworkConnectivityState(NetworkConnectivityState state)
{
    switch (state) {
        case NetworkConnectivityState::Good:
            connectivity_label_->setPixmap(QPixmap(kImgNetworkGood));
            connectivity_label_->setToolTip(QStringLiteral("网络状况良好"));
            break;
        case NetworkConnectivityState::Normal:
            connectivity_label_->setPixmap(QPixmap(kImgNetworkNormal));
            connectivity_label_->setToolTip(QStringLiteral("网络状况一般"));
            break;
        case NetworkConnectivityState::Bad:
            connectivity_label_->setPixmap(QPixmap(kImgNetworkBad));
            connectivity_label_->setToolTip(QStringLiteral("网络状况较差"));
            break;
        // An unanswered echo is shown just like a very slow one, so the two grades share icon and
        // tip.
        case NetworkConnectivityState::VeryBad:
        case NetworkConnectivityState::NoReply:
            connectivity_label_->setPixmap(QPixmap(kImgNetworkVeryBad));
            connectivity_label_->setToolTip(QStringLiteral("网络状况很差"));
            break;
    }
}

void ReportControlForm::OnReceiveBullet(VLBullet bullet)
{
    // Only the bullets of the running report: the classroom server may
    // carry others on the same connection.
    if (bullet.activity_id == 0 || bullet.activity_id != report_.id)
        return;
    qCDebug(lcReport).noquote() << "bullet info: " << bullet.time.toLocalTime().toString(Qt::TextDate)
                                << bullet.nickname << bullet.content;
    bullet_list_->AddItemWidget(new BulletItemWidget(bullet), 0, Qt::AlignTop);
}

// Keeps the end of the list in view. The range grows only when the layout has made room for a new
// row, so scrolling right after AddItemWidget would stop at the old end. The slot answers every
// change of the range, including one caused by a resize.
void ReportControlForm::OnBulletListFormScrollBarRangeChanged(int min, int max)
{
    qCDebug(lcReport) << "OnBulletListFormScrollBarRangeChanged: " << min << max;
    bullet_list_->verticalScrollBar()->setValue(max);
}

// Looks at the raw text, so blanks alone enable the button too; the click handler trims the text
// and checks it.
void ReportControlForm::OnBulletLineEditTextChanged(const QString& text)
{
    send_button_->setEnabled(!text.isEmpty());
}

// A bullet is sent in two steps: the text is first posted to the server as a comment on the
// report, and only when that succeeds does OnPostActivityCommentRequestFinished send it to the
// classroom over the socket. A text that fails the check is refused with a toast and stays in the
// field for correction.
void ReportControlForm::OnSendBulletButtonClicked()
{
    const QString text = bullet_input_->text().trimmed();
    const CommentTextCheck check = CheckCommentText(text);
    if (check != CommentTextCheck::Ok) {
        MessageBoxForm::ShowToast(CommentTextRefusal(check));
        return;
    }
    // Locked until the reply is there: the finished handler reads the field again for the bullet,
    // so the text must not change meanwhile. The disabled button keeps the same text from being
    // posted twice.
    bullet_input_->setReadOnly(true);
    send_button_->setEnabled(false);
    VLComment comment;
    comment.activity = int(report_.id);
    comment.comment = text;
    comment.target = 0;
    comment.at_all = false;
    QNetworkReply* reply = NetworkManager::instance()->PostComment(comment);
    // With the form as the context object, Qt drops the connection when the form is destroyed, and
    // the lambda never runs on a deleted one.
    connect(reply, &QNetworkReply::finished, this,
            [this, reply]() { OnPostActivityCommentRequestFinished(reply); });
}

void ReportControlForm::OnPostActivityCommentRequestFinished(QNetworkReply* reply)
{
    const ReplyRelease release(reply);
    // Comes before the error check, so the field is unlocked on both paths.
    bullet_input_->setReadOnly(false);
    if (reply->error() != QNetworkReply::NoError) {
        // After a failure the text is kept for another try. It has not changed, so textChanged
        // does not fire and the button has to be enabled here.
        send_button_->setEnabled(!bullet_input_->text().isEmpty());
        MessageBoxForm::PostToast(kTextSendBulletFailed);
        return;
    }
    VLSocketClient::instance()->SendEduMessage(
        eduproto::T_BULLET, context_,
        BulletMessageJson(GetCurrentUserInfo().nickname, bullet_input_->text()));
    // Comes last, because the message above still reads the field. Clearing it fires textChanged
    // with an empty text, which leaves the button disabled.
    bullet_input_->clear();
}

// Gets the keys that the focused child did not use. QWidget's own handler, which would pass an
// unknown key on to the parent, is not called, so keys that arrive here go no further.
void ReportControlForm::keyPressEvent(QKeyEvent* event)
{
    switch (PageTurnOfKey(event->key())) {
        case PageTurn::Next:
            emit NextPageRequested();
            return;
        case PageTurn::Previous:
            emit PreviousPageRequested();
            return;
        case PageTurn::None:
            break;
    }
    if (event->key() == Qt::Key_F5)
        emit FullScreenRequested();
}

void ReportControlForm::mousePressEvent(QMouseEvent* event)
{
    // The slide area lies right of the information panel and its separator.
    const QPoint point = slide_area_.mapFrom(this, event->pos());
    // The whole slide area counts, the black bars beside the page included, and so does every
    // mouse button. Presses on the labels arrive here because a plain label ignores them; the page
    // and full-screen buttons handle their own.
    if (slide_area_.rect().contains(point))
        emit NextPageRequested();
}

void ReportControlForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    AdjustSlideView();
}

// Fills the information panel from report_ and group_ each time the form is shown, so changes made
// while it was hidden appear then. The parameter has no name because SetReport passes null.
void ReportControlForm::showEvent(QShowEvent*)
{
    // The default picture is set first and stays if the group has no portrait; otherwise it is
    // what the label shows until the loader delivers.
    portrait_label_->setPixmap(QPixmap(kImgGroupDefaultAvatar));
    if (!group_.portrait_qc.isEmpty())
        ImageLoader::instance()->LoadImage(portrait_label_, group_.portrait_qc, true,
                                           portrait_label_->size());
    // The label is 208 pixels wide, and a longer name ends in an ellipsis instead of being cut
    // off.
    group_name_label_->setText(ElidedToWidth(group_name_label_, group_.name));
    group_description_label_->setText(group_.description.isEmpty()
                                          ? QStringLiteral("暂无简介")
                                          : ElidedToWidth(group_description_label_, group_.description));
    report_text_label_->setText(report_.text.isEmpty() ? QStringLiteral("无") : report_.text);
}

void ReportControlForm::OnCloseLivePushButtonClicked()
{
    // Copied before the question is asked, because report_ may be another one by the time the
    // presenter answers. For the same reason IsLive and the id are tested after Ask in the
    // condition, not before it.
    const qint64 report = report_.id;
    // The report may have ended meanwhile (the main window's exit ends it
    // too), or another begun: only the one asked about is ended, once.
    if (!MessageBoxForm::Ask(QStringLiteral("确定结束直播？"), {this}) || !IsLive() || report_.id != report)
        return;
    // Announced at once, without waiting for the server's reply: the recorder's end does not
    // depend on whether the request below succeeds.
    emit SignalForwarder::instance()->ReportLiveRecorderEnd();
    EndReportLive();
}

// Only sends the request; the panel is left as it is until the reply arrives. The lambda carries
// the id asked about, so the reply can be compared with whatever report is running by then.
void ReportControlForm::EndReportLive()
{
    const qint64 report = report_.id;
    QNetworkReply* reply = NetworkManager::instance()->EndReportLive(report);
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, report]() { OnEndReportLiveFinished(reply, report); });
}

void ReportControlForm::OnEndReportLiveFinished(QNetworkReply* reply, qint64 report)
{
    const ReplyRelease release(reply);
    // A second end of the same report (asked twice) ends nothing more.
    if (!IsLive() || report_.id != report)
        return;
    if (reply->error() != QNetworkReply::NoError) {
        // Nothing has been stopped at this point: timers, ping and bullets go on, the report still
        // counts as live here, and the presenter can press the button again.
        MessageBoxForm::PostToast(kTextEndLiveFailed);
        return;
    }
    bullet_list_->Clear();
    // Tells the classroom that the live report is over. It uses context_, which still describes
    // the ended report until SetReport replaces it.
    VLSocketClient::instance()->SendEduMessage(
        eduproto::T_EVENT, context_, QJsonObject{{QStringLiteral("type"), int(eduproto::EVENT_LIVEOFF)}});
    user_count_ = 0;
    UpdateUserCountLabel();
    clock_timer_.stop();
    // Without this the form would go on asking for the audience of a report that has ended.
    audience_timer_.stop();
    live_time_ = QTime(0, 0, 0);
    // The stopped clock brings no further tick to refresh the label, so the zero time is written
    // here.
    clock_label_.setText(live_time_.toString(Qt::TextDate));
    // Null if no inspection was started for this report. After StopPing the destructor that
    // reset() runs finds no process left to stop.
    if (inspector_) {
        inspector_->StopPing();
        inspector_.reset();
    }
    // Emitted last, so listeners find the panel already reset and may begin another report.
    emit SignalForwarder::instance()->ReportEnd();
}
