/*
 * Loads the user's organisations on each showing, lists them with the current one on top, and lets
 * the user switch to another. showEvent starts the request, its answer fills both the rows and a
 * map from organisation id to membership, and the switch takes the membership from that map.
 * hideEvent empties rows and map and forgets the request, so a late answer cannot fill a hidden
 * form. The form does not hide itself: closing and switching both emit HideMyOrgListForm on the
 * shared SignalForwarder.
 */
#include "organization/MyOrgListForm.h"

#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "common/constants/ResourcePaths.h"
#include "common/constants/StyleSheets.h"
#include "common/constants/UiTexts.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "organization/OrgFormLooks.h"
#include "organization/OrganizationItemWidget.h"
#include "session/CurrentUserInfo.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/PanelTitleBar.h"
#include "widgets/StyledBackground.h"
#include "widgets/WidgetUtilities.h"
#include "widgets/list/ListForm.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkReply>
#include <QPushButton>
#include <QVBoxLayout>

MyOrgListForm::MyOrgListForm(QWidget* parent) : QWidget(parent)
{
    setFixedSize(786, 709);
    setObjectName(QStringLiteral("PrepostActivityListForm"));
    // The selector has to equal the object name set above; it also keeps the background and the
    // rounded corners off the child widgets.
    setStyleSheet(QStringLiteral("#PrepostActivityListForm{background: #FFFFFF;border-radius: 8px;}"));

    auto* title_widget = new PanelTitleBar(kTextMyOrganizations, this);
    // Centred in 786 pixels, a 578-pixel title starts at (786 - 578) / 2 = 104, the same left edge
    // as the list with its 104-pixel margin. The bottom widget has the same width for the same
    // reason.
    title_widget->setFixedSize(578, 40);
    close_button_ = title_widget->close_button();

    auto* list_widget = new QWidget(this);
    org_list_form_ = new ListForm(list_widget);
    org_list_form_->setObjectName(QStringLiteral("org_list_form_"));
    org_list_form_->setFrameShape(QFrame::NoFrame);
    org_list_form_->list_form_layout_->setContentsMargins(0, 0, 0, 0);
    org_list_form_->list_form_layout_->setSpacing(0);
    org_list_form_->list_form_widget_->setStyleSheet(
        QStringLiteral("#list_form_widget_{background: #FFFFFF;}"));
    org_list_form_->setAttribute(Qt::WA_MacShowFocusRect, false);
    SetSuspendedScrollBar(org_list_form_);
    auto* list_layout = new QVBoxLayout(list_widget);
    list_layout->setSpacing(0);
    list_layout->setContentsMargins(104, 0, 64, 0);
    list_layout->addWidget(org_list_form_);

    auto* bottom_widget = new QWidget(this);
    bottom_widget->setFixedSize(578, 72);
    switch_button_ = new QPushButton(kTextSetMainOrg, bottom_widget);
    switch_button_->setObjectName(QStringLiteral("switch_button_"));
    switch_button_->setFixedHeight(72);
    switch_button_->setFocusPolicy(Qt::NoFocus);
    switch_button_->setCursor(Qt::PointingHandCursor);
    // Stays disabled until OnCurrentRowChanged finds a row other than the current organisation.
    switch_button_->setEnabled(false);
    switch_button_->setStyleSheet(kPrimaryButtonStyle);
    auto* bottom_layout = new QHBoxLayout(bottom_widget);
    bottom_layout->setContentsMargins(0, 0, 0, 0);
    bottom_layout->setSpacing(0);
    bottom_layout->addWidget(switch_button_);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(48);
    // Of the 709 pixels, the margins take 144, the two gaps 96, the title 40 and the bottom 72,
    // which leaves 357 for the list.
    layout->setContentsMargins(0, 48, 0, 96);
    layout->addWidget(title_widget, 0, Qt::AlignHCenter | Qt::AlignTop);
    layout->addWidget(list_widget);
    layout->addWidget(bottom_widget, 0, Qt::AlignHCenter | Qt::AlignTop);

    connect(org_list_form_, &ListForm::currentRowChanged, this, &MyOrgListForm::OnCurrentRowChanged);
    connect(close_button_, &QPushButton::clicked, this, &MyOrgListForm::OnCloseFormButtonClicked);
    connect(switch_button_, &QPushButton::clicked, this, &MyOrgListForm::OnSwitchOrgButtonClicked);
}

void MyOrgListForm::GetMyOrgList()
{
    qCDebug(lcOrganization) << "MyOrgListForm::GetMyOrgList";
    QNetworkReply* reply = NetworkManager::instance()->GetMyOrgList();
    // Remembers the newest request. When the form is hidden and shown again before the first
    // answer arrives, that answer no longer matches and is dropped.
    list_reply_ = reply;
    connect(reply, &QNetworkReply::finished, this, &MyOrgListForm::OnGetMyOrgListRequestFinished);
}

void MyOrgListForm::OnGetMyOrgListRequestFinished()
{
    // The reply is taken before it is compared, so an outdated one passes through ReplyRelease as
    // well.
    const ReplyRelease reply = TakeReply(sender());
    // A reply of an earlier showing fills nothing.
    if (!reply || reply.get() != list_reply_) {
        return;
    }
    qCDebug(lcOrganization) << "MyOrgListForm::OnGetMyOrgListRequestFinished";
    // Cleared before the error test, so a failed reload leaves an empty list under the message.
    org_list_form_->Clear();
    if (reply->error() != QNetworkReply::NoError) {
        MessageBoxForm::ShowToast(QStringLiteral("机构列表加载失败，请检查网络"));
        return;
    }
    // The first row comes from the session and not from the answer, so it appears even when the
    // answer is an empty array.
    const VLOrganization current = GetCurrentUserInfo().organization;
    QVector<VLOrganization> others;
    // A body that is not a JSON array gives an empty array, and the loop does not run.
    for (const QJsonValue& value : QJsonDocument::fromJson(reply->readAll()).array()) {
        const QJsonObject entry = value.toObject();
        const VLOrganization organization(entry.value(QLatin1String("organization")).toObject());
        // Each entry holds the membership with the organisation nested inside it. The current
        // organisation goes into the map too, though it is left out of `others`. With the answer
        // 5, 7, 9 and 7 current, the map holds all three and the rows are 7, 5, 9.
        org_member_map_.insert(organization.id, VLOrgMember(entry));
        if (organization.id != current.id) {
            others.append(organization);
        }
    }
    AddRow(current, true);
    for (const VLOrganization& organization : others) {
        AddRow(organization, false);
    }
}

void MyOrgListForm::AddRow(const VLOrganization& organization, bool main)
{
    org_list_form_->AddItemWidget(new OrganizationItemWidget(organization, main), 0, Qt::AlignTop);
}

void MyOrgListForm::OnCurrentRowChanged(int index)
{
    qCDebug(lcOrganization) << "MyOrgListForm::OnCurrentRowChanged" << index;
    const auto* row =
        qobject_cast<const OrganizationItemWidget*>(org_list_form_->item_widget_list_.value(index));
    // Without a row, or on the organisation that is already current, there is nothing to switch
    // to.
    switch_button_->setEnabled(row && row->organization().id != GetCurrentUserInfo().organization.id);
}

void MyOrgListForm::OnSwitchOrgButtonClicked()
{
    qCDebug(lcOrganization) << "MyOrgListForm::OnSwitchOrgButtonClicked";
    const auto* row = qobject_cast<const OrganizationItemWidget*>(org_list_form_->latest_selected_widget_);
    if (!row) {
        return;
    }
    // Organisation and membership are copied because hideEvent clears the rows and the map they
    // come from; the signals below carry the copies.
    const VLOrganization organization = row->organization();
    const VLOrgMember member = org_member_map_.value(organization.id);
    // The session is switched before the signals go out, so their receivers meet the new
    // organisation there. The server is told without waiting for its answer.
    SwitchCurrentUserOrganization(member, organization);
    QNetworkReply* reply = NetworkManager::instance()->UpdateOrgMemberLastAccess(member.id);
    connect(reply, &QNetworkReply::finished, this,
            &MyOrgListForm::OnUpdateOrgMemberLastAccessRequestFinished);
    SignalForwarder* hub = SignalForwarder::instance();
    emit hub->SwitchCurrentOrganization(member, organization);
    emit hub->HideMyOrgListForm();
}

void MyOrgListForm::OnUpdateOrgMemberLastAccessRequestFinished()
{
    // The switch is saved and announced already; the answer changes nothing.
    const ReplyRelease reply = TakeReply(sender());
}

void MyOrgListForm::OnCloseFormButtonClicked()
{
    qCDebug(lcOrganization) << "MyOrgListForm::OnCloseFormButtonClicked";
    emit SignalForwarder::instance()->HideMyOrgListForm();
}

void MyOrgListForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    GetMyOrgList();
}

void MyOrgListForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Makes an answer still under way fail the comparison in OnGetMyOrgListRequestFinished.
    list_reply_ = nullptr;
    org_list_form_->Clear();
    // The chosen row is gone, so the button must wait for a new choice.
    switch_button_->setEnabled(false);
    org_member_map_.clear();
}

void MyOrgListForm::paintEvent(QPaintEvent*)
{
    // A plain QWidget subclass does not draw its sheet's background by itself.
    PaintStyledBackground(this);
}
