// The circle page: its layout, the children laid over the feed, and the
// connections to the signal hub. The feed is in GroupContentFormFeed.cpp, the
// circle's detail, unfollowing, search and downloads in
// GroupContentFormPanel.cpp.
#include "circles/GroupContentForm.h"
#include "activities/ActivityImageUploadWorkManager.h"

#include "circles/FunctionPushButton.h"
#include "circles/GroupMessageNoticeWidget.h"
#include "circles/SearchResultsPopupWidget.h"
#include "common/SignalForwarder.h"
#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"
#include "common/constants/StyleSheets.h"
#include "common/constants/UiTexts.h"
#include "widgets/ContentExceptionWidget.h"
#include "widgets/MenuForm.h"
#include "widgets/WidgetUtilities.h"
#include "widgets/download/VLFileDownloadPopupWidget.h"
#include "widgets/download/VLFileDownloader.h"
#include "widgets/list/ListForm.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// An empty widget that takes up to `maximum` pixels of height (at least
// `minimum`), added with stretch 1.
void AddSpacer(QVBoxLayout* layout, int maximum, int minimum = 0, int stretch = 1)
{
    // A widget can carry a maximum height, which a plain layout stretch cannot. It is made without
    // a parent; addWidget gives it one, as the callers' layouts are already installed on their
    // widgets.
    auto* spacer = new QWidget;
    spacer->setMinimumHeight(minimum);
    spacer->setMaximumHeight(maximum);
    layout->addWidget(spacer, stretch);
}

// The button has no parent yet: the caller must add it to a layout or give it a parent, or it
// would be a window of its own when shown.
FunctionPushButton* NewFunctionButton(const QString& icon, const QString& text, const char* name)
{
    auto* button = new FunctionPushButton(icon);
    button->setObjectName(QLatin1String(name));
    button->text_label_.setText(text);
    return button;
}

// Starts without text; the number is written later through the member that keeps the pointer.
QPushButton* NewCounter(const char* name)
{
    auto* counter = new QPushButton;
    counter->setObjectName(QLatin1String(name));
    counter->setStyleSheet(QStringLiteral("border:0px;") + UiFontStyle(";font-size: 20px;font-weight: bold;"
                                                                       "color: #666666;"));
    // The counters only show numbers.
    counter->setAttribute(Qt::WA_TransparentForMouseEvents);
    counter->setFocusPolicy(Qt::NoFocus);
    return counter;
}

// Neither the returned layout nor its two widgets have a parent yet. Adding the pair to the
// block's layout makes the widgets children of the block.
QVBoxLayout* CounterPair(QPushButton* counter, const QString& caption)
{
    auto* label = new QLabel(caption);
    label->setStyleSheet(UiFontStyle(";font-size: 16px;color: #666666;"));
    auto* pair = new QVBoxLayout;
    pair->setContentsMargins(0, 0, 0, 0);
    pair->setSpacing(0);
    pair->addWidget(counter, 0, Qt::AlignCenter);
    pair->addSpacing(4);
    pair->addWidget(label, 0, Qt::AlignCenter);
    return pair;
}

}  // namespace

// Builds the feed and the panel first, then the overlays: later children stack above earlier
// siblings, so the overlays lie over the feed. The connections come last because they use pointers
// that BuildInformationPanel fills, such as share_button_ and quit_group_action_.
GroupContentForm::GroupContentForm(QWidget* parent) : QWidget(parent), feed_widgets_(DefaultFeedWidgets())
{
    setObjectName(QStringLiteral("GroupContentForm"));

    activity_list_ = new ListForm(this);
    activity_list_->setFrameShape(QFrame::NoFrame);
    activity_list_->setObjectName(QStringLiteral("activity_form_list_widget_"));
    // The rule names the list by its object name, so the grey stays on the list itself and does
    // not spread to the cards inside it. Renaming the object would lose the colour.
    activity_list_->setStyleSheet(QStringLiteral("#activity_form_list_widget_{background:#F5F5F5;}"));
    activity_list_->list_form_widget_->setStyleSheet(
        QStringLiteral("#list_form_widget_{background:#F5F5F5;}"));
    activity_list_->list_form_layout_->setSpacing(0);
    activity_list_->list_form_layout_->setContentsMargins(0, 0, 0, 0);
    activity_list_->verticalScrollBar()->setSingleStep(height() / 20);
    SetSuspendedScrollBar(activity_list_);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The feed alone has a stretch, so it takes the width that the separator and the fixed-width
    // panel leave. The overlays are not in this layout and work out that width themselves from
    // kPanelWidth.
    layout->addWidget(activity_list_, 1);
    layout->addWidget(NewSeparator(true, this));
    layout->addWidget(BuildInformationPanel());

    // Laid over the feed.
    empty_placeholder_ = new ContentExceptionWidget(0, this);
    empty_placeholder_->setObjectName(QStringLiteral("empty_placeholder_"));
    empty_placeholder_->hide();
    failed_placeholder_ = new ContentExceptionWidget(1, this);
    failed_placeholder_->setObjectName(QStringLiteral("failed_placeholder_"));
    failed_placeholder_->hide();
    message_notice_widget_ = new GroupMessageNoticeWidget(this);
    message_notice_widget_->setObjectName(QStringLiteral("group_message_notice_widget_"));
    message_notice_widget_->hide();

    connect(failed_placeholder_, &ContentExceptionWidget::ReloadContent, this,
            &GroupContentForm::OnReloadContent);
    connect(message_notice_widget_, &GroupMessageNoticeWidget::Clicked, this,
            &GroupContentForm::RefreshActivityList);
    ConnectSignalHub();
    connect(activity_list_, &ListForm::DeleteItemSucceed, this,
            &GroupContentForm::OnDeleteActivityItemSucceed);
    connect(activity_list_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &GroupContentForm::OnScrollBarValueChanged);
    connect(share_button_, &QPushButton::clicked, this, &GroupContentForm::OnGroupShareButtonClicked);
    connect(quit_group_action_, &QAction::triggered, this, &GroupContentForm::OnQuitGroupActionTriggered);
}

GroupContentForm::~GroupContentForm()
{
    // The popup lives on the main window's content; it goes with the page.
    CloseSearchPopup();
    // The download popup is a child and dies after this object's own part:
    // its destroyed signal must not call back into a half-destroyed page.
    if (file_download_popup_) {
        // Cuts just the connections from the popup to this page; other receivers of the popup's
        // signals keep theirs.
        disconnect(file_download_popup_, nullptr, this, nullptr);
    }
}

// Meant to run once, from the constructor: a second call would double each connection and run each
// slot twice per signal. The senders are shared instances, not children of the page; Qt drops the
// connections when the page is destroyed.
void GroupContentForm::ConnectSignalHub()
{
    SignalForwarder* hub = SignalForwarder::instance();
    connect(hub, &SignalForwarder::Search, this, &GroupContentForm::Search);
    connect(hub, &SignalForwarder::ShowActivitySearchResults, this,
            &GroupContentForm::OnShowActivitySearchResults);
    connect(hub, &SignalForwarder::SelectFavo, this, &GroupContentForm::OnSelectFavo);
    connect(hub, &SignalForwarder::CancelSearch, this, &GroupContentForm::OnCancelSearch);
    connect(VLFileDownloader::instance(), &VLFileDownloader::DownloadSuccess, this,
            &GroupContentForm::OnFileDownloadSuccess);
    connect(hub, &SignalForwarder::RefreshGroupContentDisplay, this,
            &GroupContentForm::OnRefreshButtonClicked);
    // Queued: a card asks before it changes height, and the feed is read after.
    connect(hub, &SignalForwarder::StoreActivityFormScrollValue, this,
            &GroupContentForm::OnStoreActivityFormScrollValue, Qt::QueuedConnection);
    // Queued like the store above. Queued calls to one object run in the order they were posted,
    // so a store emitted before a load is also handled before it.
    connect(hub, &SignalForwarder::LoadActivityFormScrollValue, this,
            &GroupContentForm::OnLoadActivityFormScrollValue, Qt::QueuedConnection);
    connect(hub, &SignalForwarder::PostPreviewActivity, this, &GroupContentForm::OnPostPreviewActivity);
    connect(ActivityImageUploadWorkManager::instance(),
            &ActivityImageUploadWorkManager::ActivityImageUploadWorkFinished, this,
            &GroupContentForm::OnActivityImageUploadWorkFinished);
    connect(hub, &SignalForwarder::UpdateOrgInfo, this, &GroupContentForm::OnUpdateOrgInfo);
}

// Creates the panel and fills the member pointers to its labels and buttons. The fixed width
// matters beyond the panel: the overlays subtract the same kPanelWidth to cover the feed and stop
// short of the panel.
QWidget* GroupContentForm::BuildInformationPanel()
{
    information_panel_ = new QWidget(this);
    information_panel_->setObjectName(QStringLiteral("information_panel_"));
    information_panel_->setFixedWidth(kPanelWidth);
    information_panel_->setAttribute(Qt::WA_StyledBackground);
    // Without a selector the rule also reaches the panel's descendants, so a child that needs
    // another background must set its own, as the member button and the function buttons' icons
    // do.
    information_panel_->setStyleSheet(QStringLiteral("background-color: white"));
    // A click on the panel takes the keyboard focus away from the widget that held it, for example
    // a text field elsewhere in the window.
    information_panel_->setFocusPolicy(Qt::ClickFocus);

    portrait_label_ = new QLabel;
    portrait_label_->setObjectName(QStringLiteral("portrait_label_"));
    portrait_label_->setFixedSize(104, 104);
    portrait_label_->setScaledContents(true);

    organization_label_ = new QLabel;
    organization_label_->setObjectName(QStringLiteral("organization_label_"));
    organization_label_->setTextFormat(Qt::PlainText);
    // Keeps the line's height while the text is empty, so the rows below do not move when a name
    // is filled in.
    organization_label_->setFixedHeight(19);
    organization_label_->setStyleSheet(UiFontStyle(";font-size: 14px;color: #249137;"));

    introduction_label_ = new QLabel;
    introduction_label_->setObjectName(QStringLiteral("introduction_label_"));
    introduction_label_->setTextFormat(Qt::PlainText);
    introduction_label_->setAlignment(Qt::AlignCenter);
    introduction_label_->setContentsMargins(40, 0, 40, 0);
    introduction_label_->setWordWrap(true);
    introduction_label_->setStyleSheet(UiFontStyle(";font-size: 16px;color: #666666;"));

    auto* layout = new QVBoxLayout(information_panel_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The first and last gaps keep at least 8 pixels; the others made here may shrink to nothing
    // in a low window. At their maxima the gaps add up to 48 + 16 + 8 + 16 + 24 + 40 + 48 = 200.
    AddSpacer(layout, 48, 8);
    layout->addWidget(portrait_label_, 0, Qt::AlignTop | Qt::AlignHCenter);
    AddSpacer(layout, 16);
    layout->addWidget(BuildNameRow());
    AddSpacer(layout, 8);
    layout->addWidget(organization_label_, 0, Qt::AlignHCenter);
    AddSpacer(layout, 16);
    layout->addWidget(introduction_label_);
    AddSpacer(layout, 24);
    layout->addWidget(BuildCounterBlock());
    AddSpacer(layout, 40);
    // The column grows with stretch 4 against 1 for each gap, until it reaches the maximum height
    // set in BuildFunctionColumn.
    layout->addWidget(BuildFunctionColumn(), 4);
    // This stretch has no maximum, so height that the gaps and the column can no longer take ends
    // up here and keeps the member button near the bottom.
    layout->addStretch(1);
    layout->addWidget(BuildMemberButtonBox());
    AddSpacer(layout, 48, 8);

    // Over the panel's corner, outside the layout; nothing shows it.
    share_button_ = new QPushButton(information_panel_);
    share_button_->setObjectName(QStringLiteral("share_button_"));
    share_button_->setFixedSize(24, 24);
    share_button_->setCursor(Qt::PointingHandCursor);
    // The 48 are the button's own 24 plus a margin of 24 to the right, the same as above it. The
    // panel's width is fixed, so the place holds when the page is resized.
    share_button_->move(kPanelWidth - 48, 24);
    share_button_->setStyleSheet(QStringLiteral("QPushButton{border:0px;border-image:url(") + kImgShare +
                                 QStringLiteral(");}QPushButton:hover{border-image:url(") + kImgShareHover +
                                 QStringLiteral(");}"));
    share_button_->hide();
    return information_panel_;
}

// Besides the row this makes the button, menu and action for unfollowing, so it must run before
// the constructor connects the action.
QWidget* GroupContentForm::BuildNameRow()
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("name_row_"));
    name_label_ = new QLabel;
    name_label_->setObjectName(QStringLiteral("name_label_"));
    name_label_->setTextFormat(Qt::PlainText);
    name_label_->setWordWrap(true);
    name_label_->setAlignment(Qt::AlignCenter);
    name_label_->setStyleSheet(UiFontStyle(";font-size: 22px;color: #333333;"));

    quit_group_button_ = new QPushButton;
    quit_group_button_->setObjectName(QStringLiteral("quit_group_button_"));
    quit_group_button_->setFixedSize(24, 28);
    quit_group_button_->setCursor(Qt::PointingHandCursor);
    quit_group_button_->setStyleSheet(
        QStringLiteral("QPushButton{border: 0px;color: #666666;margin-bottom: 4px;}"
                       "QPushButton::menu-indicator{width: 24px;height: 24px;image: url(") +
        kImgDown + QStringLiteral(");}QPushButton::menu-indicator:open{image: url(") + kImgUp +
        QStringLiteral(");top: 2px;}"));
    quit_group_action_ = new QAction(kTextUnfollowGroup);
    quit_group_menu_ = new MenuForm({{quit_group_action_, 0}}, quit_group_button_);
    quit_group_menu_->setCursor(Qt::PointingHandCursor);
    // With a menu set, pressing the button opens the menu. Unfollowing therefore starts from the
    // action's triggered signal, not from a click on the button.
    quit_group_button_->setMenu(quit_group_menu_);

    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch();
    // As wide as the button, so the name stays centred.
    layout->addSpacing(quit_group_button_->width());
    layout->addWidget(name_label_);
    layout->addWidget(quit_group_button_, 0, Qt::AlignBottom);
    layout->addStretch();
    return row;
}

// The stretches share the spare width 2 : 1 : 2, so 100 spare pixels become 40 at the left, 20
// between the pairs and 40 at the right.
QWidget* GroupContentForm::BuildCounterBlock()
{
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("counter_block_"));
    activity_count_button_ = NewCounter("activity_count_button_");
    member_count_button_ = NewCounter("member_count_button_");
    auto* layout = new QHBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(2);
    layout->addLayout(CounterPair(activity_count_button_, QStringLiteral("动态 ")));
    layout->addStretch(1);
    layout->addLayout(CounterPair(member_count_button_, QStringLiteral("成员")));
    layout->addStretch(2);
    return block;
}

// Stacks four buttons with flexible gaps. The video meeting button is made too but stays out of
// the layout.
QWidget* GroupContentForm::BuildFunctionColumn()
{
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("function_column_"));
    video_meeting_button_ = NewFunctionButton(kImgButtonVideo, kTextVideoMeeting, "video_meeting_button_");
    // No layout adopts this button, so the column is made its parent here and deletes it. The
    // explicit hide() below keeps it hidden when the column is shown, which would otherwise show
    // its children too.
    video_meeting_button_->setParent(column);
    video_meeting_button_->hide();
    voice_report_button_ = NewFunctionButton(kImgButtonVoice, kTextVoiceReport, "voice_report_button_");
    post_activity_button_ =
        NewFunctionButton(kImgButtonPlane, QStringLiteral("发布动态"), "post_activity_button_");
    prepost_button_ = NewFunctionButton(kImgButtonClock, kTextPrepostButton, "prepost_button_");
    group_event_button_ =
        NewFunctionButton(kImgButtonGroupEvent, QStringLiteral("圈活动"), "group_event_button_");

    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(post_activity_button_, 0, Qt::AlignHCenter);
    AddSpacer(layout, 24, 8);
    layout->addWidget(voice_report_button_, 0, Qt::AlignHCenter);
    AddSpacer(layout, 24, 8);
    layout->addWidget(prepost_button_, 0, Qt::AlignHCenter);
    AddSpacer(layout, 24, 8);
    layout->addWidget(group_event_button_, 0, Qt::AlignCenter);
    // height() is right before any layout has run, because the button's constructor fixes its size
    // at 80. The limit is 4 * 80 + 48 = 368, which leaves 48 for the three gaps: more than their
    // minimum of 24 together, less than their maximum of 72.
    column->setMaximumHeight(post_activity_button_->height() * 4 + 48);
    return column;
}

// The box spans the panel's width while the button keeps its fixed size in the middle of it.
QWidget* GroupContentForm::BuildMemberButtonBox()
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("member_button_box_"));
    group_member_button_ = new QPushButton(QStringLiteral("+ 圈成员"));
    group_member_button_->setObjectName(QStringLiteral("group_member_button_"));
    group_member_button_->setFixedSize(89, 35);
    group_member_button_->setCursor(Qt::PointingHandCursor);
    group_member_button_->setStyleSheet(
        QStringLiteral("background: #E9F1FF;border: 0px;border-radius: 4px;") +
        UiFontStyle(";font-size: 14px;color: #216AE9;"));
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(group_member_button_, 0, Qt::AlignCenter);
    return box;
}

// The function is kept for later and not called here, so whatever it captures must still be valid
// when the page calls it.
void GroupContentForm::SetFollowedFavoSource(std::function<QVector<VLFavo>()> source)
{
    followed_favo_source_ = std::move(source);
}

// Replaces both factories at once. Cards and banners that already exist stay as they are; what is
// made afterwards comes from the new ones.
void GroupContentForm::SetFeedWidgets(const FeedWidgets& widgets)
{
    feed_widgets_ = widgets;
}

// The overlays are in no layout, so Qt does not move them along with the page; each resize has to
// place them again.
void GroupContentForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceOverlaidChildren();
}

void GroupContentForm::PlaceOverlaidChildren()
{
    message_notice_widget_->setFixedWidth(width() - kPanelWidth - 2);
    message_notice_widget_->move(0, 0);
    for (ContentExceptionWidget* placeholder : {empty_placeholder_, failed_placeholder_}) {
        // isHidden() tells the placeholder's own state, so one that was shown is also resized
        // while the page itself is not visible. A hidden one can be skipped because
        // ShowPlaceholder sizes it afresh.
        if (!placeholder->isHidden()) {
            placeholder->setFixedSize(width() - kPanelWidth - 2, height());
        }
    }
    PlaceFailureBanners();
    PlaceFileDownloadPopup();
}

// Sizes, shows and raises the given placeholder. It leaves the other one as it is;
// HidePlaceholders takes both away.
void GroupContentForm::ShowPlaceholder(ContentExceptionWidget* placeholder)
{
    placeholder->move(0, 0);
    placeholder->setFixedSize(width() - kPanelWidth - 2, height());
    placeholder->show();
    // Must come before the raises below: the last widget raised lies on top, so the other order
    // would cover the notice and the banners.
    placeholder->raise();
    // The notice and the banners stay on top.
    message_notice_widget_->raise();
    for (const auto& banner : failure_banners_) {
        if (banner.second) {
            banner.second->raise();
        }
    }
}

// Leaves the notice and the failure banners alone, since they are shown independently of the
// placeholders.
void GroupContentForm::HidePlaceholders()
{
    empty_placeholder_->hide();
    failed_placeholder_->hide();
}

// Stacks the banners from the top of the feed in the order of failure_banners_. An entry without a
// banner takes no room: with heights 40, none and 40 the two banners land at y 0 and 40. The
// places are worked out from scratch, so it can be called again whenever a banner comes or goes.
void GroupContentForm::PlaceFailureBanners()
{
    int y = 0;
    for (const auto& banner : failure_banners_) {
        if (!banner.second) {
            continue;
        }
        banner.second->setFixedWidth(width() - kPanelWidth - 4);
        banner.second->move(0, y);
        // The height is read after the width is set, so a banner that changes its height with its
        // width is still counted correctly.
        y += banner.second->height();
    }
}

// Does nothing while there is no popup. The popup is tied to the bottom edge, so its place depends
// on the page's height: at 800 its top is at 737.
void GroupContentForm::PlaceFileDownloadPopup()
{
    if (!file_download_popup_) {
        return;
    }
    file_download_popup_->setFixedWidth(width() - kPanelWidth - 4);
    file_download_popup_->move(0, height() - 63);
}

// Returns the banners that exist, in the order in which they are stacked. The list is a snapshot
// of plain pointers: the caller does not own them and should not keep them, as a banner may be
// gone later.
QList<QWidget*> GroupContentForm::FailureBanners() const
{
    QList<QWidget*> banners;
    for (const auto& banner : failure_banners_) {
        if (banner.second) {
            banners.append(banner.second);
        }
    }
    return banners;
}
