// The circle lists of the content area: requests, the reply cache, building
// the lists and what a current row opens.
#include "circles/FavoGroupItemWidget.h"
#include "common/HideRequests.h"
#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "mainwindow/MainFormContentWidget.h"
#include "mainwindow/OrgGroupListCache.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "organization/GroupHeaderWidget.h"
#include "organization/OrganizationViewForm.h"
#include "realtime/store/DatabaseManager.h"
#include "session/CurrentUserInfo.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/TrimHeapWhenDrawn.h"
#include "widgets/list/ListForm.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QScrollBar>
#include <QTime>

#include <optional>

namespace {

QString Now()
{
    return QTime::currentTime().toString(QStringLiteral("mm:ss.zzz"));
}

// The array of a finished list reply (a body that is no array counts as an
// empty one); none, after the toast, when the request failed.
std::optional<QJsonArray> ReadListReply(QObject* sender, const QString& failure_text)
{
    // Held in a local object, so the reply is released on every return path below.
    const ReplyRelease reply = TakeReply(sender);
    if (!reply) {
        return std::nullopt;
    }
    if (reply->error() != QNetworkReply::NoError) {
        MessageBoxForm::ShowToast(failure_text);
        return std::nullopt;
    }
    return QJsonDocument::fromJson(reply->readAll()).array();
}

}  // namespace

// First link of a chain: the organisation reply requests the circles, and the circle reply
// rebuilds the lists. When no reply object comes back, the chain stops here and the lists stay as
// they are.
void MainFormContentWidget::GetMyOrgList()
{
    qCDebug(lcMainWindow) << "MainFormContentWidget::GetMyOrgList " << Now();
    QNetworkReply* reply = NetworkManager::instance()->GetMyOrgList();
    if (reply) {
        connect(reply, &QNetworkReply::finished, this, &MainFormContentWidget::OnGetMyOrgListRequestFinished);
    }
}

void MainFormContentWidget::GetMyFavoList()
{
    qCDebug(lcMainWindow) << "MainFormContentWidget::GetMyFavoList " << Now();
    QNetworkReply* reply = NetworkManager::instance()->GetMyFavoList();
    if (reply) {
        connect(reply, &QNetworkReply::finished, this,
                &MainFormContentWidget::OnGetMyFavoListRequestFinished);
    }
}

void MainFormContentWidget::OnGetMyOrgListRequestFinished()
{
    qCDebug(lcMainWindow) << "MainFormContentWidget::OnGetMyOrgListRequestFinished " << Now();
    const std::optional<QJsonArray> organizations =
        ReadListReply(sender(), QStringLiteral("机构列表加载失败，请检查网络"));
    if (!organizations) {
        return;
    }
    // Only a reply that differs from the cache is written. The change is merely noted in
    // org_list_changed_, because the rebuild has to wait for the circles.
    if (!org_group_list::Exists() ||
        org_group_list::Read(org_group_list::kOrganizationListKey) != *organizations) {
        org_group_list::Write(org_group_list::kOrganizationListKey, *organizations);
        org_list_changed_ = true;
    }
    // Requested even when the organisations are unchanged, since the circles may have changed on
    // their own. A failed organisation reply has returned above, so the circles are not requested
    // then.
    GetMyFavoList();
}

void MainFormContentWidget::OnGetMyFavoListRequestFinished()
{
    qCDebug(lcMainWindow) << "MainFormContentWidget::OnGetMyFavoListRequestFinished " << Now();
    const std::optional<QJsonArray> reply =
        ReadListReply(sender(), QStringLiteral("圈列表加载失败，请检查网络状况！"));
    if (!reply) {
        return;
    }
    const QJsonArray& favos = *reply;
    // A missing key is no reply yet, not an empty one: the first reply after
    // a login builds the lists even when the user follows no circle.
    const bool same_favos = org_group_list::Exists() &&
                            org_group_list::HasKey(org_group_list::kGroupListKey) &&
                            org_group_list::Read(org_group_list::kGroupListKey) == favos;
    // Taken and reset only after a successful reply. If the circle request fails, the flag stays
    // set and the next successful reply still rebuilds the lists.
    const bool org_list_changed = org_list_changed_;
    org_list_changed_ = false;
    // With nothing changed, the rows, the selection and the scroll position are left untouched.
    if (same_favos && !org_list_changed) {
        return;
    }
    // Written before the rebuild, because UpdateGroupList() reads the cache and not this reply.
    if (!same_favos) {
        org_group_list::Write(org_group_list::kGroupListKey, favos);
    }
    UpdateGroupList();
    qCDebug(lcMainWindow) << "MainFormContentWidget::finish " << Now();
}

GroupHeaderWidget* MainFormContentWidget::NewHeaderRow(ListForm* list, bool is_org_group,
                                                       const VLOrganization& organization)
{
    // Made in its list's widget, so joining the layout moves nothing.
    auto* header = new GroupHeaderWidget(list->list_form_widget_);
    header->SetOrganization(is_org_group, organization);
    connect(header, &GroupHeaderWidget::ShowOrganizationViewForm, this,
            &MainFormContentWidget::OnShowOrganizationViewForm);
    connect(header, &GroupHeaderWidget::CreateGroupClicked, this,
            &MainFormContentWidget::OnCreateGroupClicked);
    return header;
}

FavoGroupItemWidget* MainFormContentWidget::NewFavoRow(ListForm* list, const VLFavo& favo)
{
    auto* row = new FavoGroupItemWidget(favo, list->list_form_widget_);
    row->SetFavoGroup(favo.entity);
    // The list that holds the row decides which of the two unread dots follows its message count.
    connect(row, &FavoGroupItemWidget::GroupMessageCountUpdated, this,
            list == org_group_list_form_ ? &MainFormContentWidget::UpdateOrgUnreadDot
                                         : &MainFormContentWidget::UpdateNormalUnreadDot);
    return row;
}

// Rebuilds both lists from the cache alone, so it can also run without a request, as after
// quitting a circle or switching the organisation. Index i means the same organisation in
// all_org_list_, all_org_favo_group_list_ and org_group_header_widget_list_; the scroll handler
// relies on that, so the three must be filled together.
void MainFormContentWidget::UpdateGroupList()
{
    all_org_list_.clear();
    // Everything that refers to the old rows is dropped along with them.
    normal_group_header_widget_ = nullptr;
    group_message_count_map_.clear();
    all_org_favo_group_list_.clear();
    normal_group_favo_list_.clear();
    org_group_header_widget_list_.clear();
    org_group_list_form_->Clear();
    normal_group_list_form_->Clear();
    // Without a cache both lists simply stay empty until the first replies arrive.
    if (!org_group_list::Exists()) {
        return;
    }
    const QJsonArray organizations = org_group_list::Read(org_group_list::kOrganizationListKey);
    const QJsonArray favos = org_group_list::Read(org_group_list::kGroupListKey);

    // The current organisation always comes first, wherever the reply lists it.
    const VLOrganization current = GetCurrentUserInfo().organization;
    all_org_list_.append(current);
    for (const QJsonValue& membership : organizations) {
        const VLOrganization organization(
            membership.toObject().value(QLatin1String("organization")).toObject());
        // The current organisation is in front already; without this test it would get a second
        // section.
        if (organization.id != current.id) {
            all_org_list_.append(organization);
        }
    }
    // One circle vector for each organisation has to exist before the loop below indexes into
    // them.
    all_org_favo_group_list_.resize(all_org_list_.size());
    for (const QJsonValue& value : favos) {
        const VLFavo favo(value.toObject());
        if (favo.type != QLatin1String("group")) {
            continue;
        }
        int section = -1;
        // The search stops at the first match and is skipped for a circle whose organisation is 0.
        // With organisations 7 and 9, a circle of 9 lands in section 1, while one of 0 or of the
        // unlisted 12 goes to the normal list.
        for (int i = 0; favo.entity.organization != 0 && i < all_org_list_.size() && section < 0; ++i) {
            if (all_org_list_.at(i).id == favo.entity.organization) {
                section = i;
            }
        }
        if (section >= 0) {
            all_org_favo_group_list_[section].append(favo);
        } else {
            normal_group_favo_list_.append(favo);
        }
    }

    // An organisation without circles still gets its header row, so headers can follow one another
    // directly; OpenCurrentRow() copes with that.
    for (int i = 0; i < all_org_list_.size(); ++i) {
        GroupHeaderWidget* header = NewHeaderRow(org_group_list_form_, true, all_org_list_.at(i));
        org_group_list_form_->AddItemWidget(header, 0, Qt::AlignTop);
        org_group_header_widget_list_.append(header);
        for (const VLFavo& favo : all_org_favo_group_list_.at(i)) {
            org_group_list_form_->AddItemWidget(NewFavoRow(org_group_list_form_, favo), 0, Qt::AlignTop);
        }
    }
    normal_group_header_widget_ = NewHeaderRow(normal_group_list_form_, false, VLOrganization());
    normal_group_list_form_->AddItemWidget(normal_group_header_widget_, 0, Qt::AlignTop);
    // The floating header starts again with the current organisation at the top;
    // OnGroupListWidgetScroll() takes it from there.
    current_org_header_widget_->SetOrganization(true, current);
    current_org_header_widget_->move(0, 0);
    current_org_header_widget_->raise();
    for (const VLFavo& favo : normal_group_favo_list_) {
        normal_group_list_form_->AddItemWidget(NewFavoRow(normal_group_list_form_, favo), 0, Qt::AlignTop);
    }

    // A circle that was just created is selected once by its id. The id is cleared even if no row
    // matches, so later rebuilds go back to choosing the first circle.
    if (select_group_id_ != 0) {
        SelectGroupItem(select_group_id_);
        select_group_id_ = 0;
    } else {
        // Has to be set before row 0 becomes current: that row is a header, and OpenCurrentRow()
        // passes the selection on only while this flag is set.
        select_next_after_header_ = true;
        org_group_list_form_->SetCurrentRow(0);
    }
    emit DatabaseManager::instance()->LoadAllGroupMessageSignal(GetCurrentUserInfo().id);
    // Asked for once in the widget's life; later rebuilds skip it.
    if (!lists_trim_asked_) {
        lists_trim_asked_ = true;
        TrimHeapWhenDrawn({org_group_list_form_->viewport(), normal_group_list_form_->viewport()});
    }
}

// Searches the organisation list first, then the normal one, and returns the first circle row that
// matches, or null. Header rows fail the cast and are passed over. `list` may be null when the
// caller does not need to know where the row was found; it is left unchanged when nothing matches.
template <typename Match>
FavoGroupItemWidget* MainFormContentWidget::FindFavoRow(Match match, ListForm** list) const
{
    for (ListForm* candidate : {org_group_list_form_, normal_group_list_form_}) {
        for (ListFormItemWidget* item : candidate->item_widget_list_) {
            auto* row = qobject_cast<FavoGroupItemWidget*>(item);
            if (row && match(row->favo_)) {
                if (list) {
                    *list = candidate;
                }
                return row;
            }
        }
    }
    return nullptr;
}

// Matches the id of the circle itself (favo.entity.id), while OnSelectFavo() and
// OnQuitGroupSuccess() go by the id of the favo record. The two are different numbers and must not
// be mixed up. Without a match the selection stays as it is.
void MainFormContentWidget::SelectGroupItem(int group_id)
{
    ListForm* list = nullptr;
    FavoGroupItemWidget* row =
        FindFavoRow([group_id](const VLFavo& favo) { return favo.entity.id == group_id; }, &list);
    if (row) {
        list->SetCurrentRow(list->item_widget_list_.indexOf(row));
    }
}

void MainFormContentWidget::OnSelectFavo(VLFavo favo)
{
    ListForm* list = nullptr;
    FavoGroupItemWidget* row =
        FindFavoRow([&favo](const VLFavo& entry) { return entry.id == favo.id; }, &list);
    // A row that is current already stays as it is: the circle page announces
    // the circle it opens, and reopening it would answer that again.
    if (!row || list->latest_selected_widget_ == row) {
        return;
    }
    list->SetCurrentRow(list->item_widget_list_.indexOf(row));
}

// Replaces the record in the existing row, so neither the selection nor the order of the rows
// changes.
void MainFormContentWidget::OnCurrentGroupInfoUpdated(VLFavo favo, VLFavoGroupDetail)
{
    FavoGroupItemWidget* row =
        FindFavoRow([&favo](const VLFavo& entry) { return entry.id == favo.id; }, nullptr);
    if (row) {
        row->SetFavo(favo);
    }
}

void MainFormContentWidget::OnGroupListCurrentRowChanged(int row)
{
    OpenCurrentRow(org_group_list_form_, normal_group_list_form_, row);
}

void MainFormContentWidget::OnNormalGroupListCurrentRowChanged(int row)
{
    OpenCurrentRow(normal_group_list_form_, org_group_list_form_, row);
}

// Serves both lists: `list` is the one whose current row changed, `other` the one to deselect. A
// circle row opens its page, and a header opens nothing but may hand the selection to the row
// after it.
void MainFormContentWidget::OpenCurrentRow(ListForm* list, ListForm* other, int row)
{
    // A row of -1 is a deselection, such as the one this method causes in the other list.
    // Returning here keeps the two lists from answering each other. Nothing opens while group
    // messages are being received either.
    if (row < 0 || row >= list->item_widget_list_.size() || is_receiving_group_messages_) {
        return;
    }
    auto* favo_row = qobject_cast<FavoGroupItemWidget*>(list->item_widget_list_.at(row));
    if (favo_row) {
        // The pass over headers that a rebuild starts runs on the
        // organisation list and ends at its first circle.
        if (list == org_group_list_form_) {
            select_next_after_header_ = false;
        }
        ShowCirclePage(true);
        is_org_view_form_shown_ = false;
        EmitHideRequests();
        // Only one of the two lists may have a current row, since both lead to the same circle
        // page.
        other->SetCurrentRow(-1);
        list->extra_flag_ = 1;
        other->extra_flag_ = 0;
        LoadFavoContent(favo_row->favo_);
        return;
    }
    // A header passes the selection on, over headers without circles.
    if (select_next_after_header_ && row + 1 < list->item_widget_list_.size()) {
        // The change of row leads back into this method. For the rows header, header, circle, the
        // selection goes from 0 to 1 to 2, where the circle clears the flag and opens. The bounds
        // check above ends the pass at the last row.
        list->SetCurrentRow(row + 1);
    }
}

void MainFormContentWidget::OnCreateGroupSuccess(int group_id)
{
    // Kept across both requests until UpdateGroupList() selects the circle, because its row does
    // not exist before the rebuild.
    select_group_id_ = group_id;
    GetMyOrgList();
}

void MainFormContentWidget::OnQuitGroupSuccess(int favo_id)
{
    // The cache goes first: UpdateGroupList() rebuilds from it, and the circle would come back if
    // its record were still there.
    if (org_group_list::Exists()) {
        org_group_list::RemoveFavo(favo_id);
    }
    // Removing a row changes the row list: walk a copy.
    const QList<ListFormItemWidget*> org_rows = org_group_list_form_->item_widget_list_;
    for (ListFormItemWidget* item : org_rows) {
        auto* row = qobject_cast<FavoGroupItemWidget*>(item);
        if (!row || row->favo_.id != favo_id) {
            continue;
        }
        org_group_list_form_->RemoveItemWidget(row);
        for (QVector<VLFavo>& section : all_org_favo_group_list_) {
            for (int i = 0; i < section.size(); ++i) {
                if (section.at(i).id == favo_id) {
                    qCDebug(lcMainWindow)
                        << "remove from all_org_favo_group_list_" << section.at(i).entity.name;
                    section.removeAt(i);
                    // Clears any pending selection, so the rebuild falls back to the first circle
                    // in the organisation list.
                    select_group_id_ = 0;
                    UpdateGroupList();
                    // Has to leave at once: the rebuild has replaced the rows and cleared the
                    // vectors, so neither the copied list nor `section` may be used any more.
                    return;
                }
            }
        }
    }
    // Reached only when no organisation section held the favo.
    const QList<ListFormItemWidget*> normal_rows = normal_group_list_form_->item_widget_list_;
    for (ListFormItemWidget* item : normal_rows) {
        auto* row = qobject_cast<FavoGroupItemWidget*>(item);
        if (!row || row->favo_.id != favo_id) {
            continue;
        }
        normal_group_list_form_->RemoveItemWidget(row);
        for (int i = 0; i < normal_group_favo_list_.size(); ++i) {
            if (normal_group_favo_list_.at(i).id == favo_id) {
                qCDebug(lcMainWindow)
                    << "remove from normal_group_favo_list_" << normal_group_favo_list_.at(i).entity.name;
                normal_group_favo_list_.removeAt(i);
                break;
            }
        }
        select_group_id_ = 0;
        UpdateGroupList();
        // As above, the copied rows are out of date after the rebuild, so the loop must not go on.
        return;
    }
}

// The rebuild from the cache shows the new order at once, and the request then brings in what
// changed on the server. UpdateGroupList() takes the current organisation from
// GetCurrentUserInfo(), so the session must hold the new one before this runs.
void MainFormContentWidget::OnSwitchCurrentOrganization(VLOrgMember, VLOrganization)
{
    UpdateGroupList();
    GetMyOrgList();
}

// Changes the headers in place instead of rebuilding, so the selected circle stays open.
void MainFormContentWidget::OnUpdateOrgInfo(VLOrganization org)
{
    qCDebug(lcMainWindow) << "MainFormContentWidget::OnUpdateOrgInfo" << org.id << org.name;
    if (current_org_header_widget_->Organization().id == org.id) {
        current_org_header_widget_->SetOrganization(true, org);
    }
    // The stored record needs the change too, because the scroll handler fills the floating header
    // from this list and would bring the old data back.
    for (VLOrganization& organization : all_org_list_) {
        if (organization.id == org.id) {
            organization = org;
            break;
        }
    }
    for (GroupHeaderWidget* header : org_group_header_widget_list_) {
        if (header->Organization().id == org.id) {
            header->SetOrganization(true, org);
            break;
        }
    }
    // The page of that organisation shows the new record; a page never
    // opened gets its organisation when it opens.
    if (organization_view_form_.made() && organization_view_form_->organization().id == org.id) {
        LoadOrganizationView(org);
    }
}

// Keeps the floating header in step with the section at the top of the list. Take a header height
// of 40 and sections at 0 and 200. Scrolled by 180, the second header is at 20, so the floating
// one still shows the first organisation and is pushed up to -20. Scrolled by 210, the second
// header is at -10, and its organisation takes over at 0.
void MainFormContentWidget::OnGroupListWidgetScroll()
{
    const int height = current_org_header_widget_->height();
    // The content widget moves up as the list scrolls, so its y is zero or negative; adding it
    // turns a header's place in the content into its place on screen.
    const int offset = org_group_list_form_->list_form_widget_->y();
    // Goes from the last header upwards, so the first one not wholly below the floating header is
    // the one that decides. With no headers the floating one is left as it is.
    for (int k = org_group_header_widget_list_.size() - 1; k >= 0; --k) {
        const int y = org_group_header_widget_list_.at(k)->y() + offset;
        if (y >= height) {
            continue;
        }
        if (y > 0) {
            // The next header pushes the floating one out at the top.
            const int shown = qMax(0, k - 1);
            // value() returns an empty organisation for an index out of range, where at() would
            // not allow one.
            current_org_header_widget_->SetOrganization(true, all_org_list_.value(shown));
            current_org_header_widget_->move(0, y - height);
        } else {
            current_org_header_widget_->SetOrganization(true, all_org_list_.value(k));
            current_org_header_widget_->move(0, 0);
        }
        return;
    }
}
