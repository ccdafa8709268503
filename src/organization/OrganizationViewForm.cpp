/*
 * Loads the organisation page in two requests, the viewer's memberships and then the members, and
 * builds the list's rows from the result. The latest reply of each load is remembered, so a late
 * answer to an earlier load is dropped. Rights come from the membership and must be known before
 * the rows are built. The full member list feeds the search, while a second list holds what is
 * shown. Changing or removing a member patches both lists and the row once the server agrees,
 * without a reload.
 */
#include "organization/OrganizationViewForm.h"

#include "common/AliveGuard.h"
#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "common/constants/UiTexts.h"
#include "model/OrgMemberRules.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "organization/MemberManagementItemWidget.h"
#include "organization/OrgFormLooks.h"
#include "organization/OrganizationInfoItemWidget.h"
#include "organization/OrganizationSuspendWidget.h"
#include "widgets/ContentExceptionWidget.h"
#include "widgets/MenuForm.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/SearchBar.h"
#include "widgets/StyledBackground.h"
#include "widgets/WidgetUtilities.h"
#include "widgets/list/ListForm.h"
#include "widgets/list/ListFormCustomWidget.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkReply>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// AdjustNeededWidgetSize multiplies by this for the rows between the card and the filler, so a row
// of another height there would make the filler too tall or too short.
constexpr int kRowHeight = 56;
// Names of the dynamic properties that carry the removed member and their organisation on the
// removal's reply, from the request to its answer.
constexpr char kMemberIdProperty[] = "member_id";
constexpr char kOrganizationIdProperty[] = "organization_id";

// Has no parent yet; the caller hands it to the list. The equal stretches above and below the
// label centre it in the height left under the line.
ListFormCustomWidget* NewClosingRow()
{
    auto* row = new ListFormCustomWidget;
    row->setObjectName(QStringLiteral("closing_row_"));
    row->setFixedHeight(kRowHeight);
    auto* line = new QWidget(row);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #D8D8D8;"));
    auto* label = new QLabel(QStringLiteral("没有更多了"), row);
    label->setStyleSheet(QStringLiteral("background: #F5F5F5;") +
                         org_form::FontSheet(QStringLiteral(";font-size: 14px;color: #7D7D7D;")));
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(line);
    layout->addStretch();
    layout->addWidget(label, 0, Qt::AlignHCenter);
    layout->addStretch();
    return row;
}

}  // namespace

OrganizationViewForm::OrganizationViewForm(QWidget* parent) : QWidget(parent)
{
    // The style sheet selects by this object name, so the grey background applies to the page and
    // is not inherited by its children.
    setObjectName(QStringLiteral("OrganizationViewForm"));
    setStyleSheet(QStringLiteral("#OrganizationViewForm{background:#F5F5F5;}"));

    // The card is item 0 of the list. RemoveMemberRows relies on that place to keep it while the
    // other rows are replaced.
    org_info_item_widget_ = new OrganizationInfoItemWidget(VLOrganization());
    ConnectHeader(org_info_item_widget_);

    member_list_widget_ = new ListForm(this);
    member_list_widget_->setObjectName(QStringLiteral("member_list_widget_"));
    member_list_widget_->setFrameShape(QFrame::NoFrame);
    member_list_widget_->verticalScrollBar()->setSingleStep(qMax(1, height() / 20));
    member_list_widget_->list_form_layout_->setSpacing(0);
    member_list_widget_->list_form_layout_->setContentsMargins(0, 0, 0, 0);
    member_list_widget_->list_form_widget_->setStyleSheet(
        QStringLiteral("#list_form_widget_{background: #F5F5F5;}"));
    SetSuspendedScrollBar(member_list_widget_);
    member_list_widget_->AddItemWidget(org_info_item_widget_, 0, Qt::AlignTop);
    connect(member_list_widget_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &OrganizationViewForm::OnScrollBarValueChanged);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(member_list_widget_);

    // A child of the page that is in no layout, so it floats over the list; resizeEvent gives it
    // its width. It starts hidden because the list starts at the top, with the card in view.
    org_suspend_widget_ = new OrganizationSuspendWidget(this);
    ConnectHeader(org_suspend_widget_);
    org_suspend_widget_->hide();
}

OrganizationViewForm::~OrganizationViewForm()
{
    // The menu is a window of its own, not a child of the page.
    delete member_menu_;
}

// Both headers reach the same slots, so those work from the page's own state and need not know
// which header was used.
void OrganizationViewForm::ConnectHeader(OrgHeaderWidget* header)
{
    connect(header, &OrgHeaderWidget::CheckOrgInfo, this, &OrganizationViewForm::OnCheckOrgInfo);
    connect(header, &OrgHeaderWidget::ImportMember, this, &OrganizationViewForm::OnImportMember);
    connect(header->search_bar(), &SearchBar::textChanged, this, &OrganizationViewForm::OnSearchTextChanged);
}

// Starts a load for the id in organization_, so SetOrganization has to come first. The rows on
// show stay until the new member list arrives.
void OrganizationViewForm::GetMyOrgList()
{
    QNetworkReply* reply = NetworkManager::instance()->GetMyOrgList();
    my_org_list_reply_ = reply;
    // A member list still under way from an earlier load now matches nothing and is dropped, even
    // if it arrives before the new memberships.
    member_list_reply_ = nullptr;
    connect(reply, &QNetworkReply::finished, this, &OrganizationViewForm::OnGetMyOrgListRequestFinished);
}

// Second step of the load: takes the viewer's rights, then asks for the members. On a network
// error the load ends here and the page keeps its former rows and rights.
void OrganizationViewForm::OnGetMyOrgListRequestFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    if (!reply || reply.get() != my_org_list_reply_) {
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        MessageBoxForm::ShowToast(QStringLiteral("数据加载失败，请检查网络"));
        return;
    }
    // A body that is not a JSON array reads as an empty array, which holds no membership to find.
    const QJsonArray my_organizations = QJsonDocument::fromJson(reply->readAll()).array();
    VLOrgMember membership;
    VLOrganization organization;
    if (org_members::FindMembership(my_organizations, organization_.id, &membership, &organization)) {
        own_membership_ = membership;
        organization_ = organization;
    } else {
        // Not a member here (any more): no rights, whatever an earlier
        // organisation granted.
        own_membership_ = VLOrgMember();
    }
    // The rights are settled before the members are requested, because ShowMemberList passes
    // own_membership_.type to each member row it builds.
    ShowHeaders();

    QNetworkReply* members = NetworkManager::instance()->GetOrgMemberList(organization_.id);
    member_list_reply_ = members;
    connect(members, &QNetworkReply::finished, this,
            &OrganizationViewForm::OnGetOrgMemberListRequestFinished);
}

// Brings both headers to the page's current organisation and rights. The edit button is visible to
// a super administrator alone, so losing the membership hides it.
void OrganizationViewForm::ShowHeaders()
{
    const bool super_administrator = own_membership_.type == org_members::kSuperAdministrator;
    for (OrgHeaderWidget* header : {static_cast<OrgHeaderWidget*>(org_info_item_widget_),
                                    static_cast<OrgHeaderWidget*>(org_suspend_widget_)}) {
        header->SetOrganization(organization_);
        header->RefreshOrganization();
        header->edit_button()->setVisible(super_administrator);
    }
}

// Last step of the load. The ordered list is kept whole in all_members_ as the source for later
// searches; on an error the former list stays.
void OrganizationViewForm::OnGetOrgMemberListRequestFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    if (!reply || reply.get() != member_list_reply_) {
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        MessageBoxForm::ShowToast(QStringLiteral("加载失败，请重试"));
        return;
    }
    all_members_ = org_members::OrderedByType(QJsonDocument::fromJson(reply->readAll()).array());
    ShowMemberList(all_members_);
}

// Empties the list down to the card at index 0. It walks a copy from the end, so removals cannot
// disturb the indexes still to come.
void OrganizationViewForm::RemoveMemberRows()
{
    const QList<ListFormItemWidget*> rows = member_list_widget_->item_widget_list_;
    for (int i = rows.size() - 1; i >= 1; --i) {
        member_list_widget_->RemoveItemWidget(rows.at(i));
    }
    // Both widgets were among the removed rows. Without the reset, the next resizeEvent would set
    // the height of a widget that has left the list.
    content_exception_widget_ = nullptr;
    need_widget_ = nullptr;
}

// Rebuilds everything below the card: titles, members, closing row and filler, in that order. An
// empty list, from the server or from a search without a hit, gets a single notice instead, with
// no filler.
void OrganizationViewForm::ShowMemberList(const QVector<VLOrgMember>& members)
{
    RemoveMemberRows();
    if (members.isEmpty()) {
        content_exception_widget_ = new ContentExceptionWidget(0);
        // Fills the page less the compact header, so the card can scroll away here too: a page 800
        // high with a header of 100 gives 700.
        content_exception_widget_->setFixedHeight(qMax(0, height() - org_suspend_widget_->height()));
        member_list_widget_->AddItemWidget(content_exception_widget_, 0, Qt::AlignTop);
        shown_members_.clear();
        return;
    }
    member_list_widget_->AddItemWidget(new MemberManagementItemWidget(1), 0, Qt::AlignTop);
    shown_members_ = members;
    // Positions count from 1 within the list given, so a search result starts at 1 again.
    for (int i = 0; i < members.size(); ++i) {
        auto* row = new MemberManagementItemWidget(members.at(i), i + 1, own_membership_.type);
        connect(row, &MemberManagementItemWidget::ShowMemberMenu, this,
                &OrganizationViewForm::OnShowMemberMenu);
        member_list_widget_->AddItemWidget(row, 0, Qt::AlignTop);
    }
    // The filler has to be in the list before AdjustNeededWidgetSize runs, since that counts it
    // among the items.
    member_list_widget_->AddItemWidget(NewClosingRow(), 0, Qt::AlignTop);
    need_widget_ = new ListFormCustomWidget;
    need_widget_->setObjectName(QStringLiteral("need_widget_"));
    member_list_widget_->AddItemWidget(need_widget_, 0, Qt::AlignTop);
    AdjustNeededWidgetSize();
}

// Sizes the filler from the number of items, where count - 2 leaves out the card and the filler
// itself. With a page 800 high, a compact header of 100 and 3 members there are 7 items: 800 - 56
// * 5 - 100 = 420. With 20 members there are 24 items, the result is negative and the filler gets
// height 0.
void OrganizationViewForm::AdjustNeededWidgetSize()
{
    if (!need_widget_) {
        return;
    }
    const int count = member_list_widget_->item_widget_list_.size();
    qCDebug(lcOrganization) << "AdjustNeededWidgetSize member_list_widget_->count()" << count;
    // The rows below the card always fill the page less the compact header,
    // so the card can always scroll fully out of view.
    const int need_height = height() - kRowHeight * (count - 2) - org_suspend_widget_->height();
    if (need_height < 0) {
        need_widget_->setFixedHeight(0);
        return;
    }
    qCDebug(lcOrganization) << "need_height" << need_height;
    need_widget_->setFixedHeight(need_height);
}

// The notice and the filler both depend on the page's height and at most one of them exists; the
// null checks pick it.
void OrganizationViewForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (content_exception_widget_) {
        content_exception_widget_->setFixedHeight(qMax(0, height() - org_suspend_widget_->height()));
    }
    AdjustNeededWidgetSize();
    org_suspend_widget_->setFixedWidth(width());
}

// Fades the compact header in over 20 pixels of scrolling. With a card 200 high and a header of 60
// the threshold is 120: offset 120 gives 0, 130 gives 0.5, and 140 or more gives 1. At 140 the 60
// pixels left of the card are just what the header covers.
void OrganizationViewForm::OnScrollBarValueChanged(int)
{
    const int threshold = org_info_item_widget_->height() - org_suspend_widget_->height() - 20;
    // The card's top in viewport coordinates turns negative as the list scrolls down, so the sign
    // is flipped to get the distance scrolled.
    const int offset = -org_info_item_widget_->mapTo(member_list_widget_->viewport(), QPoint(0, 0)).y();
    const double opacity = offset < threshold ? 0.0 : qMin(offset - threshold, 20) / 20.0;
    // Hidden at zero opacity, not merely transparent, since a visible widget would still take the
    // clicks meant for the card below.
    org_suspend_widget_->setVisible(opacity != 0.0);
    if (opacity != 0.0) {
        org_suspend_widget_->raise();
    }
    org_suspend_widget_->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, ") +
                                       QString::number(opacity * 255, 'g', 6) + QStringLiteral(");"));
}

// Keeps the two search boxes equal and filters once per change. Typing in the card's box finds the
// compact box different; setting that one calls this slot again with both equal, and that inner
// call filters. Setting a box to the text it already has emits nothing, which ends the exchange.
void OrganizationViewForm::OnSearchTextChanged(QString text)
{
    QLineEdit* card_box = org_info_item_widget_->search_bar()->line_edit();
    QLineEdit* compact_box = org_suspend_widget_->search_bar()->line_edit();
    if (card_box->text() != text || compact_box->text() != text) {
        // The box that changes reports again and filters then.
        card_box->setText(text);
        compact_box->setText(text);
        return;
    }
    // Filters the full list, not the rows on show, so shortening the text brings members back
    // without a request.
    ShowMemberList(org_members::NamedLike(all_members_, text));
}

// Works out which member is meant from the signal's sender, so a direct call finds no row and does
// nothing.
void OrganizationViewForm::OnShowMemberMenu()
{
    auto* row = qobject_cast<MemberManagementItemWidget*>(sender());
    if (!row) {
        return;
    }
    const int row_top = row->mapTo(member_list_widget_->viewport(), QPoint(0, 0)).y();
    qCDebug(lcOrganization) << "OrganizationViewForm::OnShowMemberMenu" << row << row->x() << row_top
                            << row->size();
    // A copy, because a search or a reload can remove the row while the menu is open, and the
    // menu's actions read the member later.
    selected_member_ = row->member();

    QList<QPair<QAction*, int>> entries;
    if (org_members::CanSetAdministrator(own_membership_.type)) {
        auto* change_type = new QAction(org_members::IsAdministrator(selected_member_.type) ? kTextCancelAdmin
                                                                                            : kTextSetAdmin);
        connect(change_type, &QAction::triggered, this,
                &OrganizationViewForm::OnChangeMemberTypeButtonClicked);
        entries.append(qMakePair(change_type, 0));
    }
    auto* remove = new QAction(kTextDeleteMember);
    connect(remove, &QAction::triggered, this, &OrganizationViewForm::OnRemoveMemberButtonClicked);
    entries.append(qMakePair(remove, 1));

    // deleteLater waits for the event loop, so an old menu is not destroyed in the middle of an
    // event it is handling.
    if (member_menu_) {
        member_menu_->deleteLater();
    }
    member_menu_ = new MenuForm(entries);
    // Closing the menu deletes it. The QPointer then turns null, so the checks before close() and
    // the destructor's delete hold for a menu already gone.
    member_menu_->setAttribute(Qt::WA_DeleteOnClose);
    member_menu_->setCursor(Qt::PointingHandCursor);

    // row_top is measured in the list's viewport but mapped from the page. The two agree because
    // the list fills the page with no margins and no frame.
    const QPoint global = mapToGlobal(QPoint(row->x(), row_top));
    int y = global.y();
    // A menu that would reach below the page is moved up to end at its bottom edge: row top 550
    // and menu height 100 in a page 600 high put it at 500.
    if (row_top + member_menu_->height() > height()) {
        y = mapToGlobal(QPoint(0, 0)).y() + height() - member_menu_->height();
    }
    member_menu_->move(global.x() + width() * 39 / 50 + 84, y);
    member_menu_->show();
}

// Asks for the opposite of the member's present standing. The page itself changes when the
// server's answer arrives.
void OrganizationViewForm::OnChangeMemberTypeButtonClicked()
{
    qCDebug(lcOrganization) << "OrganizationViewForm::OnChangeMemberTypeButtonClicked";
    if (member_menu_) {
        member_menu_->close();
    }
    QNetworkReply* reply =
        NetworkManager::instance()->SetOrgMemberType(selected_member_.id, selected_member_.organization,
                                                     !org_members::IsAdministrator(selected_member_.type));
    connect(reply, &QNetworkReply::finished, this, &OrganizationViewForm::OnSetOrgMemberTypeRequestFinished);
}

// Takes the member and the new type from the answer's body, since selected_member_ may be someone
// else by now. The order by type is made when a member list loads, not here.
void OrganizationViewForm::OnSetOrgMemberTypeRequestFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    if (!reply) {
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        MessageBoxForm::ShowToast(QStringLiteral("操作失败，请检查网络并重试"));
        return;
    }
    const QJsonObject object = QJsonDocument::fromJson(reply->readAll()).object();
    const int id = object.value(QLatin1String("id")).toInt();
    const int type = object.value(QLatin1String("type")).toInt();
    for (VLOrgMember& member : shown_members_) {
        if (member.id == id) {
            member.type = type;
            break;
        }
    }
    // There is no row when a search has filtered the member out; all_members_ is updated
    // regardless, so the next search shows the new type.
    if (MemberManagementItemWidget* row = FindMemberRow(id)) {
        row->SetType(type);
    }
    for (VLOrgMember& member : all_members_) {
        if (member.id == id) {
            member.type = type;
        }
    }
    MessageBoxForm::ShowToast(QStringLiteral("操作成功"));
}

// Sends the removal once the user confirms; a refusal ends here with nothing changed. The row
// stays until the server has agreed.
void OrganizationViewForm::OnRemoveMemberButtonClicked()
{
    qCDebug(lcOrganization) << "OrganizationViewForm::OnRemoveMemberButtonClicked";
    if (member_menu_) {
        member_menu_->close();
    }
    // The member asked about, whatever the page holds once the question is answered.
    const VLOrgMember member = selected_member_;
    const QString question = QStringLiteral("确定将\"") + member.name + QStringLiteral("\"从\"") +
                             organization_.name + QStringLiteral("\"中删除？");
    if (!MessageBoxForm::Ask(question, {this})) {
        return;
    }
    QNetworkReply* reply = NetworkManager::instance()->RemoveOrgMember(member.organization, member.id);
    // Another menu may choose another member, and the page another
    // organisation, before the answer comes.
    reply->setProperty(kMemberIdProperty, member.id);
    reply->setProperty(kOrganizationIdProperty, member.organization);
    connect(reply, &QNetworkReply::finished, this, &OrganizationViewForm::OnRemoveOrgMemberRequestFinished);
}

// Removes the member from the row list and both member lists, found by the ids stored on the
// reply.
void OrganizationViewForm::OnRemoveOrgMemberRequestFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    if (!reply) {
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        MessageBoxForm::ShowToast(QStringLiteral("删除失败，请检查网络并重试"));
        return;
    }
    // The page shows another organisation since: its rows and its count are
    // not the ones the removal changed, and the next showing of that
    // organisation loads its members anew.
    if (reply->property(kOrganizationIdProperty).toInt() != organization_.id) {
        return;
    }
    const int id = reply->property(kMemberIdProperty).toInt();
    if (MemberManagementItemWidget* row = FindMemberRow(id)) {
        member_list_widget_->RemoveItemWidget(row);
    }
    // The loop stops after the removal, as the elements behind it have moved down by one. The two
    // lists are searched apart because an index in a search result differs from that in the full
    // list.
    for (int i = 0; i < all_members_.size(); ++i) {
        if (all_members_.at(i).id == id) {
            all_members_.remove(i);
            break;
        }
    }
    for (int i = 0; i < shown_members_.size(); ++i) {
        if (shown_members_.at(i).id == id) {
            shown_members_.remove(i);
            break;
        }
    }
    // Lowers the count from 2 to 1 but not further, so an outdated count cannot reach zero or go
    // negative.
    if (organization_.number_of_users > 1) {
        --organization_.number_of_users;
    }
    // The compact header is left as it is: it shows the tag and the name, which a removal does not
    // change.
    org_info_item_widget_->SetOrganization(organization_);
    org_info_item_widget_->RefreshOrganization();
    MessageBoxForm::ShowToast(QStringLiteral("删除成功"));
}

// The cast passes over the card, the closing row and the filler. A row without a menu button
// counts as no match, even if it shows the member. Null when nothing matches, as during a search
// that hides the member.
MemberManagementItemWidget* OrganizationViewForm::FindMemberRow(int member_id) const
{
    for (ListFormItemWidget* item : member_list_widget_->item_widget_list_) {
        auto* row = qobject_cast<MemberManagementItemWidget*>(item);
        if (row && row->menu_button() && row->member().id == member_id) {
            return row;
        }
    }
    return nullptr;
}

// Hides the other forms before showing the editor, and OnImportMember does the reverse, so each of
// the two replaces the other. The form gets the page's organisation, including a count lowered by
// removals.
void OrganizationViewForm::OnCheckOrgInfo()
{
    qCDebug(lcOrganization) << "OrganizationViewForm::OnCheckOrgInfo";
    SignalForwarder* hub = SignalForwarder::instance();
    emit hub->HideGroupSearchResultListForm();
    emit hub->HideMessageDetailForm();
    emit hub->HideCreateGroupForm();
    emit hub->HideImportMemberForm();
    emit hub->ShowCheckOrgInfoForm(organization_);
}

void OrganizationViewForm::OnImportMember()
{
    qCDebug(lcOrganization) << "OrganizationViewForm::OnImportMember";
    SignalForwarder* hub = SignalForwarder::instance();
    emit hub->HideGroupSearchResultListForm();
    emit hub->HideMessageDetailForm();
    emit hub->HideCreateGroupForm();
    emit hub->HideCheckOrgInfoForm();
    emit hub->ShowImportMemberForm(organization_);
}

// A QWidget subclass does not draw its style sheet's background by itself; without this the page's
// grey would be missing.
void OrganizationViewForm::paintEvent(QPaintEvent*)
{
    PaintStyledBackground(this);
}

// Hiding cancels nothing: pending replies are still handled and the rows stay.
void OrganizationViewForm::hideEvent(QHideEvent* event)
{
    qCDebug(lcOrganization) << "OrganizationViewForm::hideEvent";
    QWidget::hideEvent(event);
}
