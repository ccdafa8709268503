#include "mainwindow/MainFormContentWidget.h"

#include "circles/CreateGroupForm.h"
#include "circles/GroupContentForm.h"
#include "circles/GroupMessageNoticeWidget.h"
#include "circles/SearchGroupResultListForm.h"
#include "common/HideRequests.h"
#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "common/constants/AppConstants.h"
#include "notices/MessageDetailForm.h"
#include "notices/MessageForm.h"
#include "organization/CheckOrgInfoForm.h"
#include "organization/GroupHeaderWidget.h"
#include "organization/ImportMemberForm.h"
#include "organization/OrganizationViewForm.h"
#include "realtime/store/DatabaseManager.h"
#include "session/CurrentUserInfo.h"
#include "widgets/WidgetUtilities.h"
#include "widgets/list/ListForm.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

ListForm* NewGroupList(QWidget* parent)
{
    auto* list = new ListForm(parent);
    list->setFrameShape(QFrame::NoFrame);
    // The panel is white below the last row too (the scroll area fills its
    // widget with the window colour otherwise).
    list->list_form_widget_->setStyleSheet(QStringLiteral("#list_form_widget_{background: #FFFFFF;}"));
    list->list_form_layout_->setContentsMargins(0, 0, 0, 0);
    list->list_form_layout_->setSpacing(0);
    return list;
}

QLabel* NewUnreadDot(QWidget* tab_button, int x)
{
    auto* dot = new QLabel(tab_button);
    dot->setStyleSheet(QStringLiteral("background:red; border-radius:6px;"));
    dot->setGeometry(x, 0, 12, 12);
    dot->hide();
    return dot;
}

}  // namespace

MainFormContentWidget::MainFormContentWidget(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(QStringLiteral("MainFormContentWidget"));
    setStyleSheet(QStringLiteral("#MainFormContentWidget{background-color: white;}"));

    InitGroupListWidget();
    InitOrgManagementWidget();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(group_list_widget_);
    layout->addWidget(NewSeparator(true, this));
    layout->addWidget(group_content_form_);
    layout->addWidget(org_management_content_widget_);

    // Outside the layout, over the middle column: the circle search results
    // first; the notice list places itself over the window.
    search_group_result_list_form_ = new SearchGroupResultListForm(this);
    search_group_result_list_form_->hide();
    message_form_ = new MessageForm(this);
    create_group_form_ = new CreateGroupForm(this);
    create_group_form_->hide();
    connect(create_group_form_, &CreateGroupForm::CreateGroupSuccess, this,
            &MainFormContentWidget::OnCreateGroupSuccess);
    // Over the circle page, right of the circle list, placed by resizeEvent.
    message_detail_form_ = new MessageDetailForm(this);
    // Over the middle column, placed by resizeEvent.
    check_org_info_form_ = new CheckOrgInfoForm(this);
    check_org_info_form_->hide();
    import_member_form_ = new ImportMemberForm(this);
    import_member_form_->hide();

    ConnectSignalHub();
    connect(
        this, &MainFormContentWidget::CompleteConstruction, this,
        [this]() {
            UpdateGroupList();
            GetMyOrgList();
        },
        Qt::DirectConnection);
    emit CompleteConstruction();
}

MainFormContentWidget::~MainFormContentWidget() = default;

void MainFormContentWidget::InitGroupListWidget()
{
    group_list_widget_ = new QWidget(this);
    group_list_widget_->setObjectName(QStringLiteral("group_list_widget_"));

    org_group_list_form_ = NewGroupList(group_list_widget_);
    org_group_list_form_->setObjectName(QStringLiteral("org_group_list_form_"));
    org_group_list_form_->verticalScrollBar()->setSingleStep(24);
    connect(org_group_list_form_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &MainFormContentWidget::OnGroupListWidgetScroll);
    connect(org_group_list_form_, &ListForm::currentRowChanged, this,
            &MainFormContentWidget::OnGroupListCurrentRowChanged);

    // Laid over the list, not a row: it names the section at the top.
    current_org_header_widget_ = new GroupHeaderWidget(org_group_list_form_);
    current_org_header_widget_->setObjectName(QStringLiteral("current_org_header_widget_"));
    current_org_header_widget_->SetOrganization(true, GetCurrentUserInfo().organization);
    connect(current_org_header_widget_, &GroupHeaderWidget::ShowOrganizationViewForm, this,
            &MainFormContentWidget::OnShowOrganizationViewForm);
    connect(current_org_header_widget_, &GroupHeaderWidget::CreateGroupClicked, this,
            &MainFormContentWidget::OnCreateGroupClicked);
    SetSuspendedScrollBar(org_group_list_form_);

    normal_group_list_form_ = NewGroupList(group_list_widget_);
    normal_group_list_form_->setObjectName(QStringLiteral("normal_group_list_form_"));
    connect(normal_group_list_form_, &ListForm::currentRowChanged, this,
            &MainFormContentWidget::OnNormalGroupListCurrentRowChanged);
    SetSuspendedScrollBar(normal_group_list_form_);

    auto* tab_bar = new QWidget(group_list_widget_);
    tab_bar->setObjectName(QStringLiteral("group_tab_bar_"));
    tab_bar->setFixedHeight(58);
    tab_bar->setStyleSheet(QStringLiteral("QPushButton{border:0px;font-family: ") + kUiFontFamily +
                           QStringLiteral(";font-size: 18px;color: #ADADAD;}"));
    org_group_tab_button_ = new QPushButton(QStringLiteral("机构圈"), tab_bar);
    org_group_tab_button_->setObjectName(QStringLiteral("org_group_tab_button_"));
    org_group_tab_button_->setCursor(Qt::PointingHandCursor);
    org_group_unread_dot_ = NewUnreadDot(org_group_tab_button_, 120);
    org_group_unread_dot_->setObjectName(QStringLiteral("org_group_unread_dot_"));
    normal_group_tab_button_ = new QPushButton(QStringLiteral("非机构圈"), tab_bar);
    normal_group_tab_button_->setObjectName(QStringLiteral("normal_group_tab_button_"));
    normal_group_tab_button_->setCursor(Qt::PointingHandCursor);
    normal_group_unread_dot_ = NewUnreadDot(normal_group_tab_button_, 128);
    normal_group_unread_dot_->setObjectName(QStringLiteral("normal_group_unread_dot_"));
    auto* tab_layout = new QHBoxLayout(tab_bar);
    tab_layout->addWidget(org_group_tab_button_);
    tab_layout->addWidget(normal_group_tab_button_);
    connect(org_group_tab_button_, &QPushButton::clicked, org_group_tab_button_,
            [this]() { SelectTab(true); });
    connect(normal_group_tab_button_, &QPushButton::clicked, normal_group_tab_button_,
            [this]() { SelectTab(false); });

    auto* layout = new QVBoxLayout(group_list_widget_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tab_bar);
    layout->addWidget(NewSeparator(false, group_list_widget_));
    layout->addWidget(org_group_list_form_);
    layout->addWidget(normal_group_list_form_);
    org_group_tab_button_->click();
    group_list_widget_->setFixedWidth(400);
    current_org_header_widget_->setFixedWidth(group_list_widget_->width());
}

void MainFormContentWidget::SelectTab(bool organization_tab)
{
    normal_group_list_form_->setVisible(!organization_tab);
    org_group_list_form_->setVisible(organization_tab);
    const QString active = QStringLiteral("color: #216AE9;");
    org_group_tab_button_->setStyleSheet(organization_tab ? active : QString());
    normal_group_tab_button_->setStyleSheet(organization_tab ? QString() : active);
}

void MainFormContentWidget::InitOrgManagementWidget()
{
    group_content_form_ = new GroupContentForm;
    group_content_form_->SetFollowedFavoSource([this]() { return GetAllFavoList(); });

    organization_view_form_ = new OrganizationViewForm;
    organization_view_form_->setObjectName(QStringLiteral("organization_view_form_"));
    org_management_right_widget_ = new QWidget;
    org_management_right_widget_->setObjectName(QStringLiteral("org_management_right_widget_"));
    org_management_right_widget_->setFixedWidth(340);
    org_management_content_widget_ = new QWidget(this);
    org_management_content_widget_->setObjectName(QStringLiteral("org_management_content_widget_"));
    org_management_content_widget_->setAttribute(Qt::WA_StyledBackground);
    org_management_content_widget_->setStyleSheet(
        QStringLiteral("#org_management_content_widget_{background: #F5F5F5}"));
    auto* layout = new QHBoxLayout(org_management_content_widget_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(organization_view_form_);
    layout->addWidget(NewSeparator(true, org_management_content_widget_));
    layout->addWidget(org_management_right_widget_);
    org_management_content_widget_->hide();
}

void MainFormContentWidget::ConnectSignalHub()
{
    SignalForwarder* hub = SignalForwarder::instance();
    connect(hub, &SignalForwarder::MessageButtonClicked, this,
            &MainFormContentWidget::OnMessageButtonClicked);
    connect(hub, &SignalForwarder::QuitGroupSuccess, this, &MainFormContentWidget::OnQuitGroupSuccess);
    connect(hub, &SignalForwarder::SelectFavo, this, &MainFormContentWidget::OnSelectFavo);
    connect(hub, &SignalForwarder::ReceiveGroupMessages, this,
            &MainFormContentWidget::OnReceiveGroupMessages);
    connect(hub, &SignalForwarder::ShowActivitySearchResults, this,
            &MainFormContentWidget::ShowActivitySearchResults);
    connect(hub, &SignalForwarder::QuitSearchActivityMode, this,
            &MainFormContentWidget::QuitSearchActivityMode);
    connect(hub, &SignalForwarder::SendMessageFormScrollValue, this,
            &MainFormContentWidget::OnSendMessageFormScrollValue);
    connect(hub, &SignalForwarder::ShowMessageDetailForm, this,
            &MainFormContentWidget::OnShowMessageDetailForm);
    connect(hub, &SignalForwarder::HideMessageDetailForm, this,
            &MainFormContentWidget::OnHideMessageDetailForm);
    connect(hub, &SignalForwarder::AfterHideMessageDetailForm, this,
            &MainFormContentWidget::OnAfterHideMessageDetailForm);
    connect(hub, &SignalForwarder::HideCreateGroupForm, this, &MainFormContentWidget::OnHideCreateGroupForm);
    connect(hub, &SignalForwarder::AfterHideCreateGroupForm, this,
            &MainFormContentWidget::OnAfterHideCreateGroupForm);
    connect(hub, &SignalForwarder::ShowGroupSearchResultListForm, this,
            &MainFormContentWidget::OnShowGroupSearchResultListForm);
    connect(hub, &SignalForwarder::HideGroupSearchResultListForm, this,
            &MainFormContentWidget::OnHideGroupSearchResultListForm);
    connect(hub, &SignalForwarder::ShowCheckOrgInfoForm, this,
            &MainFormContentWidget::OnShowCheckOrgInfoForm);
    connect(hub, &SignalForwarder::HideCheckOrgInfoForm, this,
            &MainFormContentWidget::OnHideCheckOrgInfoForm);
    connect(hub, &SignalForwarder::ShowImportMemberForm, this,
            &MainFormContentWidget::OnShowImportMemberForm);
    connect(hub, &SignalForwarder::HideImportMemberForm, this,
            &MainFormContentWidget::OnHideImportMemberForm);
    connect(hub, &SignalForwarder::UpdateOrgInfo, this, &MainFormContentWidget::OnUpdateOrgInfo);
    connect(hub, &SignalForwarder::SwitchCurrentOrganization, this,
            &MainFormContentWidget::OnSwitchCurrentOrganization);
    connect(hub, &SignalForwarder::ChangeCurrentGroup, this,
            [this](int group_id) { select_group_id_ = group_id; });
}

const VLFavo& MainFormContentWidget::OpenFavo() const
{
    return group_content_form_->favo_;
}

GroupMessageNoticeWidget* MainFormContentWidget::group_message_notice_widget() const
{
    return group_content_form_->message_notice_widget_;
}

QVector<VLFavo> MainFormContentWidget::GetAllFavoList() const
{
    QVector<VLFavo> favos;
    for (const QVector<VLFavo>& section : all_org_favo_group_list_) {
        favos += section;
    }
    favos += normal_group_favo_list_;
    return favos;
}

void MainFormContentWidget::ShowCirclePage(bool circle_page)
{
    group_content_form_->setVisible(circle_page);
    org_management_content_widget_->setVisible(!circle_page);
}

void MainFormContentWidget::LoadFavoContent(const VLFavo& favo)
{
    // The page of another circle has no banner until its own count arrives.
    if (favo.entity.id != OpenFavo().entity.id) {
        group_message_notice_widget()->SetMessageCount(0);
    }
    group_content_form_->LoadFavoContent(favo);
}

void MainFormContentWidget::QuitPageSearchActivityMode()
{
    group_content_form_->QuitSearchActivityMode();
}

void MainFormContentWidget::OnShowOrganizationViewForm(VLOrganization organization)
{
    qCDebug(lcMainWindow) << "MainFormContentWidget::OnShowOrganizationViewForm" << organization.name;
    EmitHideRequests();
    LoadOrganizationView(organization);
    emit OrganizationViewFormShown(organization);
    ShowCirclePage(false);
    is_org_view_form_shown_ = true;
    for (int row = 0; row < org_group_list_form_->item_widget_list_.size(); ++row) {
        auto* header = qobject_cast<GroupHeaderWidget*>(org_group_list_form_->item_widget_list_.at(row));
        if (header && header->Organization().id == organization.id) {
            org_group_list_form_->SetCurrentRow(row);
            return;
        }
    }
}

void MainFormContentWidget::LoadOrganizationView(const VLOrganization& organization)
{
    organization_view_form_->SetOrganization(organization);
    organization_view_form_->GetMyOrgList();
}

void MainFormContentWidget::OnShowCheckOrgInfoForm(VLOrganization organization)
{
    check_org_info_form_->SetOrganization(organization);
    check_org_info_form_->show();
    check_org_info_form_->raise();
}

void MainFormContentWidget::OnHideCheckOrgInfoForm()
{
    check_org_info_form_->close();
}

void MainFormContentWidget::OnShowImportMemberForm(VLOrganization organization)
{
    import_member_form_->SetOrganization(organization);
    import_member_form_->show();
    import_member_form_->raise();
}

void MainFormContentWidget::OnHideImportMemberForm()
{
    // Members may have joined: the page reloads after every import visit.
    if (!org_management_content_widget_->isHidden() && !import_member_form_->isHidden()) {
        qCDebug(lcMainWindow) << "update org info after HideImportMemberForm";
        LoadOrganizationView(organization_view_form_->organization());
    }
    import_member_form_->close();
}

void MainFormContentWidget::OnCreateGroupClicked(bool is_org_group, VLOrganization organization)
{
    EmitHideRequests();
    emit SignalForwarder::instance()->ShowCreateGroupForm();
    qCDebug(lcMainWindow) << "is org group" << is_org_group << "organization" << organization.name;
    create_group_form_->SetCreateMode(is_org_group, organization);
    PlaceMiddleColumnForms();
    create_group_form_->show();
    create_group_form_->raise();
}

void MainFormContentWidget::OnHideCreateGroupForm()
{
    create_group_form_->close();
}

void MainFormContentWidget::OnAfterHideCreateGroupForm() {}

void MainFormContentWidget::OnShowGroupSearchResultListForm(QVector<VLFavo> search_results,
                                                            QString search_text)
{
    qCDebug(lcMainWindow) << "MainFormContentWidget::OnShowGroupSearchResultListForm";
    PlaceMiddleColumnForms();
    search_group_result_list_form_->OnShowGroupSearchResults(search_results, search_text);
    search_group_result_list_form_->show();
    search_group_result_list_form_->raise();
}

void MainFormContentWidget::OnHideGroupSearchResultListForm()
{
    qCDebug(lcMainWindow) << "MainFormContentWidget::OnHideGroupSearchResultListForm";
    search_group_result_list_form_->hide();
}

void MainFormContentWidget::OnMessageButtonClicked()
{
    if (is_message_detail_form_shown_) {
        emit SignalForwarder::instance()->HideMessageDetailForm();
        qCDebug(lcMainWindow) << "OnMessageButtonClicked 2:";
        return;
    }
    emit DatabaseManager::instance()->LoadAllNoticeMessageSignal(GetCurrentUserInfo().id, 0, 10);
    qCDebug(lcMainWindow) << "OnMessageButtonClicked 3:";
}

void MainFormContentWidget::OnShowMessageDetailForm(QVector<VLNoticeMessage> notice_message_vector,
                                                    VLNoticeMessage notice_message)
{
    qCDebug(lcMainWindow) << "MainFormContentWidget::OnShowMessageDetailForm()" << notice_message.id;
    is_message_detail_form_shown_ = true;
    message_detail_form_->ShowMessageDetailForm(notice_message_vector, notice_message);
    message_detail_form_->show();
    message_detail_form_->raise();
}

void MainFormContentWidget::OnHideMessageDetailForm()
{
    // Every row selection asks for this too. Only a visit that went on in the
    // detail panel ends here: clearing the list otherwise would drop the
    // first page of a visit that is just opening.
    if (is_message_detail_form_shown_) {
        emit DatabaseManager::instance()->SetAllNoticeMessageReadSignal(GetCurrentUserInfo().id);
        message_detail_form_->close();
        message_form_->ClearMessageList();
    }
}

void MainFormContentWidget::OnAfterHideMessageDetailForm()
{
    is_message_detail_form_shown_ = false;
}

void MainFormContentWidget::OnSendMessageFormScrollValue(int scroll_value)
{
    // The notice list closed. With the detail panel open the visit goes on
    // there, its column where the list was; otherwise it is over and every
    // notice counts as read.
    if (is_message_detail_form_shown_) {
        message_detail_form_->message_list_form_->verticalScrollBar()->setValue(scroll_value);
        return;
    }
    message_form_->ClearMessageList();
    message_detail_form_->close();
    emit DatabaseManager::instance()->SetAllNoticeMessageReadSignal(GetCurrentUserInfo().id);
}

void MainFormContentWidget::OnRefreshButtonClicked()
{
    // Not under a form that covers the feed, nor in activity search.
    if (!search_group_result_list_form_->isHidden() || !create_group_form_->isHidden() ||
        !check_org_info_form_->isHidden() || !import_member_form_->isHidden() || is_search_activity_mode_) {
        return;
    }
    if (is_message_detail_form_shown_) {
        qCDebug(lcMainWindow) << "refresh notice_message";
        emit SignalForwarder::instance()->RefreshMessageDetail();
        return;
    }
    emit RefreshActivity();
}

void MainFormContentWidget::ShowActivitySearchResults()
{
    is_search_activity_mode_ = true;
    group_message_notice_widget()->hide();
    ShowCirclePage(true);
}

void MainFormContentWidget::QuitSearchActivityMode()
{
    is_search_activity_mode_ = false;
    QuitPageSearchActivityMode();
    if (is_org_view_form_shown_) {
        ShowCirclePage(false);
    }
    if (group_content_form_->isHidden()) {
        return;
    }
    OnRefreshButtonClicked();
}

void MainFormContentWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The list fills the fixed-width panel.
    current_org_header_widget_->setFixedWidth(group_list_widget_->width());
    PlaceMiddleColumnForms();
    const int detail_x = group_list_widget_->width() + 2;
    message_detail_form_->move(detail_x, 0);
    message_detail_form_->resize(qMax(0, width() - detail_x), height());
}

void MainFormContentWidget::PlaceMiddleColumnForms()
{
    // The forms over the middle column leave the circle page's right column.
    // The list fills the fixed-width panel, whose width holds before the
    // panel's layout has run (at the window's first size).
    const int list_width = group_list_widget_->width();
    const int x = list_width + 2;
    const int w = width() - list_width - GroupContentForm::kPanelWidth - 4;
    for (QWidget* form :
         {static_cast<QWidget*>(create_group_form_), static_cast<QWidget*>(search_group_result_list_form_),
          static_cast<QWidget*>(check_org_info_form_), static_cast<QWidget*>(import_member_form_)}) {
        form->move(x, 0);
        form->setFixedSize(qMax(0, w), height());
    }
}
