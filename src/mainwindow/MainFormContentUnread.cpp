// Unread counts of the followed circles: stored through the local message
// store, shown on the rows, the tabs and the open circle's banner.
#include "circles/FavoGroupItemWidget.h"
#include "circles/GroupMessageNoticeWidget.h"
#include "common/Logging.h"
#include "mainwindow/MainFormContentWidget.h"
#include "organization/GroupHeaderWidget.h"
#include "realtime/store/DatabaseManager.h"
#include "session/CurrentUserInfo.h"
#include "widgets/list/ListForm.h"

#include <QLabel>

void MainFormContentWidget::OnReceiveGroupMessages(QVector<VLGroupMessagePair> pairs)
{
    const int user_id = GetCurrentUserInfo().id;
    DatabaseManager* store = DatabaseManager::instance();
    is_receiving_group_messages_ = true;
    for (const VLGroupMessagePair& pair : pairs) {
        const int stored = group_message_count_map_.value(pair.group_id);
        if (stored != 0) {
            emit store->UpdateGroupMessageSignal(user_id, pair.group_id, stored + pair.message_count);
            group_message_count_map_[pair.group_id] = stored + pair.message_count;
        } else {
            emit store->InsertGroupMessageSignal(user_id, pair.group_id, pair.message_count);
            group_message_count_map_[pair.group_id] = pair.message_count;
        }
        MoveGroupItemToTop(pair.group_id);
    }
    // Moving may have recreated the open circle's row; the row-change slots
    // ignore this while counts are applied, so the page does not reload.
    const int open_group_id = OpenFavo().entity.id;
    SelectGroupItem(open_group_id);
    const int open_count = group_message_count_map_.value(open_group_id);
    if (open_count > 0) {
        group_message_notice_widget()->SetMessageCount(open_count);
        if (is_search_activity_mode_) {
            group_message_notice_widget()->hide();
        }
    }
    is_receiving_group_messages_ = false;
}

void MainFormContentWidget::MoveGroupItemToTop(int group_id)
{
    for (ListForm* list : {org_group_list_form_, normal_group_list_form_}) {
        const bool in_org_list = list == org_group_list_form_;
        int top = 0;  // the last header passed
        for (int index = 0; index < list->item_widget_list_.size(); ++index) {
            ListFormItemWidget* item = list->item_widget_list_.at(index);
            auto* row = qobject_cast<FavoGroupItemWidget*>(item);
            if (!row) {
                if (in_org_list) {
                    top = index;
                }
                continue;
            }
            if (row->favo_.entity.id != group_id) {
                continue;
            }
            const int count = group_message_count_map_.value(group_id);
            if (index == top + 1) {
                row->SetGroupMessageCount(count);
                return;
            }
            const bool was_current = list->latest_selected_widget_ == row;
            if (was_current) {
                qCDebug(lcMainWindow) << "before move to top" << row;
            }
            // The record outlives the row it came from.
            const VLFavo favo = row->favo_;
            list->RemoveItemWidget(row);
            FavoGroupItemWidget* moved = NewFavoRow(list, favo);
            moved->SetGroupMessageCount(count);
            list->InsertItemWidget(top + 1, moved, 0, Qt::AlignTop);
            if (was_current) {
                list->SetCurrentRow(top + 1);
                qCDebug(lcMainWindow) << "after move to top" << moved;
            }
            return;
        }
    }
}

void MainFormContentWidget::UpdateUnreadDot(ListForm* list, QLabel* dot, int count)
{
    bool any = count > 0;
    for (int i = 0; !any && i < list->item_widget_list_.size(); ++i) {
        auto* row = qobject_cast<FavoGroupItemWidget*>(list->item_widget_list_.at(i));
        any = row && row->GroupMessageCount() > 0;
    }
    dot->setVisible(any);
}

void MainFormContentWidget::UpdateOrgUnreadDot(int count)
{
    UpdateUnreadDot(org_group_list_form_, org_group_unread_dot_, count);
}

void MainFormContentWidget::UpdateNormalUnreadDot(int count)
{
    UpdateUnreadDot(normal_group_list_form_, normal_group_unread_dot_, count);
}

void MainFormContentWidget::OnRefreshActivityListSucceed()
{
    ListForm* list = org_group_list_form_->extra_flag_ != 0 ? org_group_list_form_ : normal_group_list_form_;
    if (list->latest_selected_widget_) {
        ResetGroupItemMessageNotice(list->latest_selected_widget_);
    }
}

void MainFormContentWidget::ResetGroupItemMessageNotice(ListFormItemWidget* item)
{
    auto* row = qobject_cast<FavoGroupItemWidget*>(item);
    if (!row) {
        qCWarning(lcMainWindow) << "MainFormContentWidget::ResetGroupItemMessageNotice --- error item!";
        return;
    }
    const int group_id = row->favo_.entity.id;
    emit DatabaseManager::instance()->DeleteGroupMessageSignal(GetCurrentUserInfo().id, group_id);
    group_message_count_map_[group_id] = 0;
    row->SetGroupMessageCount(0);
    group_message_notice_widget()->SetMessageCount(0);
}
