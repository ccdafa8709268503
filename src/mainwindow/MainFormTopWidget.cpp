#include "mainwindow/MainFormTopWidget.h"

#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"
#include "common/constants/StyleSheets.h"
#include "mainwindow/MainMenuFrom.h"
#include "realtime/store/DatabaseManager.h"
#include "session/CurrentUserInfo.h"
#include "widgets/SearchBar.h"
#include "widgets/image/ImageLoader.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A name wider than this is elided in a label of this width.
constexpr int kOrgNameMaxWidth = 290;

// Three middle dots: the badge of a count that no longer fits.
const QString kTextManyUnread = QString(3, QChar(0x00B7));

QPushButton* NewSquareButton(int side, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setFixedSize(side, side);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

MainFormTopWidget::MainFormTopWidget(QWidget* parent) : QWidget(parent)
{
    return_button_style_ = ImageButtonStyle(kImgBlueReturn, kImgBlueReturn, kImgBlueReturn);
    home_button_style_ = ImageButtonStyle(kImgHome, kImgHomeHover, kImgHomePressed);

    setAttribute(Qt::WA_StyledBackground);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("MainFormTopWidget"));
    setStyleSheet(QStringLiteral("#MainFormTopWidget{background-color: white}"));
    setFixedHeight(88);

    BuildLeftPart();
    BuildCentrePart();
    BuildRightPart();
    auto* separator = new QWidget(this);
    separator->setFixedWidth(2);
    separator->setStyleSheet(QStringLiteral("background: #E5E5E5;"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(left_widget_);
    layout->addWidget(separator);
    layout->addWidget(center_widget_);
    layout->addWidget(right_widget_);

    ConnectSignalHub();
    // After the connections: the answer comes back from the database thread.
    emit DatabaseManager::instance()->CountUnreadNoticeMessageSignal(GetCurrentUserInfo().id);
}

MainFormTopWidget::~MainFormTopWidget() = default;

void MainFormTopWidget::BuildLeftPart()
{
    left_widget_ = new QWidget(this);
    left_widget_->setObjectName(QStringLiteral("left_widget_"));
    const VLOrganization organization = GetCurrentUserInfo().organization;

    org_logo_label_ = new QLabel(left_widget_);
    org_logo_label_->setObjectName(QStringLiteral("org_logo_label_"));
    org_logo_label_->setFixedSize(48, 48);
    org_logo_label_->setScaledContents(true);
    org_logo_label_->setPixmap(QPixmap(kImgLogo));
    if (!organization.portrait_qc.isEmpty()) {
        ImageLoader::instance()->LoadRoundedImage(org_logo_label_, organization.portrait_qc, 8,
                                                  org_logo_label_->size());
    }

    org_name_label_ = new QLabel(left_widget_);
    org_name_label_->setObjectName(QStringLiteral("org_name_label_"));
    org_name_label_->setTextFormat(Qt::PlainText);
    QFont name_font(kUiFontFamily);
    name_font.setPixelSize(22);
    name_font.setWeight(QFont::Light);
    org_name_label_->setFont(name_font);
    org_name_label_->setStyleSheet(QStringLiteral("color: #333333;text-align: left;"));
    SetOrganizationName(organization.name);

    auto* name_layout = new QHBoxLayout;
    name_layout->setContentsMargins(0, 0, 0, 0);
    name_layout->setSpacing(16);
    name_layout->addStretch();
    name_layout->addWidget(org_logo_label_);
    name_layout->addWidget(org_name_label_);
    name_layout->addStretch();

    auto* version_label =
        new QLabel(QStringLiteral("版本号：") + QCoreApplication::applicationVersion(), left_widget_);
    version_label->setObjectName(QStringLiteral("version_label_"));
    version_label->setAlignment(Qt::AlignCenter);
    version_label->setStyleSheet(QStringLiteral("font-size: 12px; color: #999999;"));

    auto* layout = new QVBoxLayout(left_widget_);
    layout->addLayout(name_layout);
    layout->addWidget(version_label);
    left_widget_->setFixedWidth(400);
}

void MainFormTopWidget::SetOrganizationName(const QString& name)
{
    const QFontMetrics metrics(org_name_label_->font());
    if (metrics.horizontalAdvance(name) < kOrgNameMaxWidth) {
        org_name_label_->setText(name);
        return;
    }
    org_name_label_->setFixedWidth(kOrgNameMaxWidth);
    org_name_label_->setText(metrics.elidedText(name, Qt::ElideRight, kOrgNameMaxWidth));
}

void MainFormTopWidget::BuildCentrePart()
{
    center_widget_ = new QWidget(this);
    center_widget_->setObjectName(QStringLiteral("center_widget_"));

    return_push_button_ = NewSquareButton(48, center_widget_);
    return_push_button_->setObjectName(QStringLiteral("return_push_button_"));
    return_push_button_->setStyleSheet(return_button_style_);
    return_push_button_->hide();
    connect(return_push_button_, &QPushButton::clicked, this, &MainFormTopWidget::OnReturnButtonClicked);

    // The bar keeps its own object name: its style sheet selects by it.
    search_bar_ = new SearchBar(18, 0, 48, 24, QStringLiteral("#F5F5F5"));
    search_bar_->line_edit()->setPlaceholderText(QStringLiteral("搜索圈和动态"));
    connect(search_bar_, &SearchBar::textChanged, this, &MainFormTopWidget::OnSearchBarTextChanged);
    connect(search_bar_, &SearchBar::FocusStateChanged, this,
            &MainFormTopWidget::OnSearchBarFocusStateChanged);

    refresh_push_button_ = NewSquareButton(48, center_widget_);
    refresh_push_button_->setObjectName(QStringLiteral("refresh_push_button_"));
    refresh_push_button_->setStyleSheet(ImageButtonStyle(kImgRefresh, kImgRefreshHover, kImgRefreshClick));

    auto* layout = new QHBoxLayout(center_widget_);
    layout->setContentsMargins(64, 0, 64, 0);
    layout->setSpacing(32);
    layout->addWidget(return_push_button_);
    layout->addWidget(search_bar_);
    layout->addWidget(refresh_push_button_);

    // Outside the layout, on the spot of the back button.
    home_push_button_ = NewSquareButton(48, center_widget_);
    home_push_button_->setObjectName(QStringLiteral("home_push_button_"));
    home_push_button_->move(64, 20);
    home_push_button_->setStyleSheet(home_button_style_);
    home_push_button_->hide();
    connect(home_push_button_, &QPushButton::clicked, this, &MainFormTopWidget::OnHomeButtonClicked);
}

void MainFormTopWidget::BuildRightPart()
{
    right_widget_ = new QWidget(this);
    right_widget_->setObjectName(QStringLiteral("right_widget_"));

    message_push_button_ = NewSquareButton(48, right_widget_);
    message_push_button_->setObjectName(QStringLiteral("message_push_button_"));
    message_push_button_->setStyleSheet(ImageButtonStyle(kImgMessage, kImgMessageHover));
    connect(message_push_button_, &QPushButton::clicked, this, &MainFormTopWidget::OnMessageButtonClicked);

    unread_badge_label_ = new QLabel(message_push_button_);
    unread_badge_label_->setObjectName(QStringLiteral("unread_badge_label_"));
    unread_badge_label_->setGeometry(25, 9, 20, 20);
    unread_badge_label_->setAlignment(Qt::AlignCenter);
    unread_badge_label_->setStyleSheet(
        QStringLiteral("font-family: ") + kUiFontFamily +
        QStringLiteral(";font-size: 12px;border-radius:10px;background:#E30404;"
                       "color:#FFFFFF;"));
    unread_badge_label_->hide();

    drop_down_push_button_ = new QPushButton(right_widget_);
    drop_down_push_button_->setObjectName(QStringLiteral("drop_down_push_button_"));
    drop_down_push_button_->setFixedWidth(24);
    drop_down_push_button_->setCursor(Qt::PointingHandCursor);
    drop_down_push_button_->setFocusPolicy(Qt::NoFocus);
    QFont arrow_font(kUiFontFamily);
    arrow_font.setPixelSize(16);
    arrow_font.setWeight(QFont::Normal);
    drop_down_push_button_->setFont(arrow_font);
    drop_down_push_button_->setStyleSheet(QStringLiteral("QPushButton{border: 0px;border-image: url(") +
                                          kImgDropDown + QStringLiteral(");}"));

    user_portrait_label_ = new QLabel(right_widget_);
    user_portrait_label_->setObjectName(QStringLiteral("user_portrait_label_"));
    user_portrait_label_->setFixedSize(56, 56);
    user_portrait_label_->setScaledContents(true);
    user_portrait_label_->setPixmap(QPixmap(kImgUserDefaultAvatar));
    const QString portrait = GetCurrentUserInfo().portrait_qc;
    if (!portrait.isEmpty()) {
        ImageLoader::instance()->LoadRoundedImage(user_portrait_label_, portrait, 8,
                                                  user_portrait_label_->size());
    }

    user_widget_ = new QWidget(right_widget_);
    user_widget_->setObjectName(QStringLiteral("user_widget_"));
    auto* user_layout = new QHBoxLayout(user_widget_);
    user_layout->setContentsMargins(0, 0, 0, 0);
    user_layout->setSpacing(0);
    user_layout->addWidget(drop_down_push_button_);
    user_layout->addSpacing(8);
    user_layout->addWidget(user_portrait_label_);
    user_widget_->setFixedHeight(user_portrait_label_->height());
    user_widget_->installEventFilter(this);

    reduce_push_button_ = NewSquareButton(24, right_widget_);
    reduce_push_button_->setObjectName(QStringLiteral("reduce_push_button_"));
    close_push_button_ = NewSquareButton(24, right_widget_);
    close_push_button_->setObjectName(QStringLiteral("close_push_button_"));
    for (QPushButton* button : {reduce_push_button_, close_push_button_}) {
        button->setIconSize(button->size());
        button->setStyleSheet(QStringLiteral("border: 0px;"));
    }
    reduce_push_button_->setIcon(QIcon(kImgShrink));
    close_push_button_->setIcon(QIcon(kImgClose));

    auto* layout = new QHBoxLayout(right_widget_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(3);
    layout->addWidget(message_push_button_);
    layout->addSpacing(24);
    layout->addWidget(user_widget_);
    layout->addSpacing(24);
    layout->addStretch(5);
    layout->addWidget(reduce_push_button_);
    layout->addSpacing(20);
    layout->addWidget(close_push_button_);
    layout->addSpacing(24);
    right_widget_->setFixedWidth(340);
}

void MainFormTopWidget::ConnectSignalHub()
{
    SignalForwarder* hub = SignalForwarder::instance();
    connect(hub, &SignalForwarder::ReportBegin, this, &MainFormTopWidget::OnReportBegin);
    connect(hub, &SignalForwarder::PrepostReportBegin, this, &MainFormTopWidget::OnReportBegin);
    connect(hub, &SignalForwarder::ReportEnd, this, &MainFormTopWidget::OnReportEnd);
    connect(hub, &SignalForwarder::ShowActivitySearchResults, this,
            &MainFormTopWidget::ShowActivitySearchResults);
    connect(hub, &SignalForwarder::SelectFavo, this, &MainFormTopWidget::OnSelectFavo);
    connect(hub, &SignalForwarder::OpenWebLink, this, &MainFormTopWidget::OnOpenWebLink);
    connect(hub, &SignalForwarder::IncreaseUnreadMessageCount, this,
            &MainFormTopWidget::OnIncreaseUnreadMessageCount);
    connect(DatabaseManager::instance(), &DatabaseManager::CountUnreadNoticeMessageSucceedSignal, this,
            &MainFormTopWidget::OnCountUnreadNoticeMessageSucceedSignal);
    connect(hub, &SignalForwarder::ShowGroupSearchResultListForm, this,
            &MainFormTopWidget::OnShowGroupSearchResultListForm);
    connect(hub, &SignalForwarder::HideGroupSearchResultListForm, this,
            &MainFormTopWidget::OnHideGroupSearchResultListForm);
    connect(hub, &SignalForwarder::MessageFormStateChanged, this,
            &MainFormTopWidget::OnMessageFormStateChanged);
    connect(hub, &SignalForwarder::ShowMessageDetailForm, this, &MainFormTopWidget::OnShowMessageDetailForm);
    connect(hub, &SignalForwarder::HideMessageDetailForm, this, &MainFormTopWidget::OnHideMessageDetailForm);
    connect(hub, &SignalForwarder::ShowCreateGroupForm, this, &MainFormTopWidget::OnShowCreateGroupForm);
    connect(hub, &SignalForwarder::HideCreateGroupForm, this, &MainFormTopWidget::OnHideCreateGroupForm);
    connect(hub, &SignalForwarder::ShowCheckOrgInfoForm, this, &MainFormTopWidget::OnShowCheckOrgInfoForm);
    connect(hub, &SignalForwarder::HideCheckOrgInfoForm, this, &MainFormTopWidget::OnHideCheckOrgInfoForm);
    connect(hub, &SignalForwarder::ShowImportMemberForm, this, &MainFormTopWidget::OnShowImportMemberForm);
    connect(hub, &SignalForwarder::HideImportMemberForm, this, &MainFormTopWidget::OnHideImportMemberForm);
    connect(hub, &SignalForwarder::UpdateOrgInfo, this, &MainFormTopWidget::OnUpdateOrgInfo);
    connect(hub, &SignalForwarder::SwitchCurrentOrganization, this,
            &MainFormTopWidget::OnSwitchCurrentOrganization);
}

void MainFormTopWidget::UpdateUnreadBadge(int count)
{
    if (count == 0) {
        unread_badge_label_->hide();
        return;
    }
    unread_badge_label_->setText(count < 100 ? QString::number(count) : kTextManyUnread);
    unread_badge_label_->show();
}

void MainFormTopWidget::ShowBackButtonFor(bool& shown, const char* slot_name)
{
    qCDebug(lcMainWindow) << slot_name;
    if (is_center_enabled_) {
        return_push_button_->show();
        emit SignalForwarder::instance()->ShowBackwardTipForm();
    }
    shown = true;
}

void MainFormTopWidget::HideBackButtonFor(bool& shown, const char* slot_name)
{
    qCDebug(lcMainWindow) << slot_name;
    if (!is_search_activity_mode_) {
        return_push_button_->hide();
    }
    shown = false;
}

void MainFormTopWidget::ClearSearchLineEdit()
{
    search_bar_->line_edit()->clear();
    search_bar_->line_edit()->clearFocus();
}

void MainFormTopWidget::OnSearchBarTextChanged(const QString& text)
{
    emit SignalForwarder::instance()->Search(text, return_push_button_->isHidden());
}

void MainFormTopWidget::OnSearchBarFocusStateChanged(bool is_focused)
{
    const QString text = search_bar_->line_edit()->text();
    if (text.isEmpty()) {
        return;
    }
    if (is_focused) {
        emit SignalForwarder::instance()->Search(text, return_push_button_->isHidden());
    } else {
        emit SignalForwarder::instance()->CancelSearch();
    }
}

void MainFormTopWidget::EnableCentre()
{
    is_center_enabled_ = true;
    return_push_button_->setVisible(is_search_activity_mode_);
    if (is_search_activity_mode_) {
        emit SignalForwarder::instance()->ShowBackwardTipForm();
    }
    search_bar_->show();
    refresh_push_button_->show();
}

void MainFormTopWidget::OnHomeButtonClicked()
{
    home_push_button_->hide();
    EnableCentre();
    emit SignalForwarder::instance()->QuitWebBrowserMode();
}

void MainFormTopWidget::OnReturnButtonClicked()
{
    SignalForwarder* hub = SignalForwarder::instance();
    if (is_message_detail_shown_) {
        is_message_detail_shown_ = false;
        emit hub->HideMessageDetailForm();
    } else if (is_group_search_shown_) {
        is_group_search_shown_ = false;
        ClearSearchLineEdit();
        emit hub->HideGroupSearchResultListForm();
    } else if (is_org_info_shown_) {
        is_org_info_shown_ = false;
        emit hub->HideCheckOrgInfoForm();
    } else if (is_create_group_shown_) {
        is_create_group_shown_ = false;
        emit hub->HideCreateGroupForm();
    } else if (is_import_member_shown_) {
        is_import_member_shown_ = false;
        emit hub->HideImportMemberForm();
    } else {
        is_search_activity_mode_ = false;
        ClearSearchLineEdit();
        return_push_button_->hide();
        emit hub->QuitSearchActivityMode();
    }
}

void MainFormTopWidget::OnCountUnreadNoticeMessageSucceedSignal(int all_unread_count)
{
    unread_count_ = all_unread_count;
    UpdateUnreadBadge(unread_count_);
}

void MainFormTopWidget::OnMessageButtonClicked()
{
    emit SignalForwarder::instance()->MessageButtonClicked();
}

void MainFormTopWidget::OnReportBegin()
{
    is_center_enabled_ = false;
    return_push_button_->hide();
    search_bar_->hide();
    refresh_push_button_->hide();
    message_push_button_->hide();
    UpdateUnreadBadge(unread_count_);
    drop_down_push_button_->hide();
}

void MainFormTopWidget::OnReportEnd()
{
    EnableCentre();
    message_push_button_->show();
    UpdateUnreadBadge(unread_count_);
    drop_down_push_button_->show();
}

void MainFormTopWidget::ShowActivitySearchResults()
{
    is_search_activity_mode_ = true;
    return_push_button_->show();
    emit SignalForwarder::instance()->ShowBackwardTipForm();
    search_bar_->line_edit()->clearFocus();
}

void MainFormTopWidget::OnSelectFavo()
{
    if (return_push_button_->isHidden()) {
        search_bar_->line_edit()->clearFocus();
        return;
    }
    // Leaves whatever the back button leads out of.
    return_push_button_->click();
}

void MainFormTopWidget::OnOpenWebLink()
{
    home_push_button_->show();
    is_center_enabled_ = false;
    return_push_button_->hide();
    search_bar_->hide();
    refresh_push_button_->hide();
}

void MainFormTopWidget::OnIncreaseUnreadMessageCount(int message_count)
{
    unread_count_ += message_count;
    UpdateUnreadBadge(unread_count_);
}

void MainFormTopWidget::OnShowGroupSearchResultListForm()
{
    ShowBackButtonFor(is_group_search_shown_, "MainFormTopWidget::OnShowGroupSearchResultListForm");
}

void MainFormTopWidget::OnHideGroupSearchResultListForm()
{
    qCDebug(lcMainWindow) << "MainFormTopWidget::OnHideGroupSearchResultListForm";
    if (!is_search_activity_mode_) {
        return_push_button_->hide();
        ClearSearchLineEdit();
    }
    is_group_search_shown_ = false;
}

void MainFormTopWidget::OnMessageFormStateChanged(bool is_visible)
{
    qCDebug(lcMainWindow) << "MainFormTopWidget::OnMessageFormStateChanged" << is_visible;
    if (is_visible) {
        unread_count_ = 0;
        unread_badge_label_->hide();
    }
}

void MainFormTopWidget::OnShowMessageDetailForm()
{
    ShowBackButtonFor(is_message_detail_shown_, "MainFormTopWidget::OnShowMessageDetailForm()");
}

void MainFormTopWidget::OnHideMessageDetailForm()
{
    HideBackButtonFor(is_message_detail_shown_, "MainFormTopWidget::OnHideMessageDetailForm()");
}

void MainFormTopWidget::OnShowCheckOrgInfoForm()
{
    ShowBackButtonFor(is_org_info_shown_, "MainFormTopWidget::OnShowCheckOrgInfoForm");
}

void MainFormTopWidget::OnHideCheckOrgInfoForm()
{
    HideBackButtonFor(is_org_info_shown_, "MainFormTopWidget::OnHideCheckOrgInfoForm");
}

void MainFormTopWidget::OnShowCreateGroupForm()
{
    ShowBackButtonFor(is_create_group_shown_, "MainFormTopWidget::OnShowCreateGroupForm");
}

void MainFormTopWidget::OnHideCreateGroupForm()
{
    HideBackButtonFor(is_create_group_shown_, "MainFormTopWidget::OnHideCreateGroupForm");
}

void MainFormTopWidget::OnShowImportMemberForm()
{
    ShowBackButtonFor(is_import_member_shown_, "MainFormTopWidget::OnShowImportMemberForm");
}

void MainFormTopWidget::OnHideImportMemberForm()
{
    HideBackButtonFor(is_import_member_shown_, "MainFormTopWidget::OnHideImportMemberForm");
}

void MainFormTopWidget::OnUpdateOrgInfo(VLOrganization org)
{
    if (org.id != GetCurrentUserInfo().organization.id) {
        return;
    }
    org_logo_label_->setPixmap(QPixmap(kImgLogo));
    if (!org.portrait_qc.isEmpty()) {
        ImageLoader::instance()->LoadRoundedImage(org_logo_label_, org.portrait_qc, 8,
                                                  org_logo_label_->size());
    }
    SetOrganizationName(org.name);
}

void MainFormTopWidget::OnSwitchCurrentOrganization(VLOrgMember member, VLOrganization organization)
{
    qCDebug(lcMainWindow) << "MainFormTopWidget::OnSwitchCurrentOrganization" << member.type
                          << organization.name;
    OnUpdateOrgInfo(organization);
    // The next hover builds the menu again, with the nickname anew.
    delete main_menu_;
    main_menu_ = nullptr;
}
