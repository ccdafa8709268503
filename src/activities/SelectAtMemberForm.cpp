#include "activities/SelectAtMemberForm.h"

#include "activities/AtMemberItemWidget.h"
#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "session/CurrentUserInfo.h"
#include "widgets/SearchBar.h"
#include "widgets/StyledBackground.h"
#include "widgets/WidgetUtilities.h"
#include "widgets/list/ListForm.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QNetworkReply>
#include <QVBoxLayout>

namespace {

const QString kSelectAllEnabledStyle =
    QStringLiteral("QCheckBox{border:0px;font-family:") + kUiFontFamily +
    QStringLiteral(
        ";color:#333333;font-size:18px;spacing:24px;}QCheckBox::indicator{width:16px;height:16px;}"
        "QCheckBox::indicator:unchecked{image:url(") +
    kImgUnchecked + QStringLiteral(");}QCheckBox::indicator:checked{image:url(") + kImgChecked +
    QStringLiteral(");}");
const QString kSelectAllDisabledStyle =
    QStringLiteral("QCheckBox{border:0px;font-family:") + kUiFontFamily +
    QStringLiteral(
        ";color:#333333;font-size:18px;spacing:24px;}QCheckBox::indicator{width:16px;height:16px;"
        "border-radius:8px;background: #A8B7D1;}");

AtMemberItemWidget* Row(ListFormItemWidget* row)
{
    return qobject_cast<AtMemberItemWidget*>(row);
}

}  // namespace

SelectAtMemberForm::SelectAtMemberForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SelectAtMemberForm"));
    setFixedSize(786, 581);
    setStyleSheet(QStringLiteral("#SelectAtMemberForm{background: #FFFFFF;border-radius: 8px;}"));

    search_bar_ = new SearchBar(16, 0, 48, 24, QStringLiteral("#F5F5F5"));
    search_bar_->line_edit()->setPlaceholderText(QStringLiteral("请输入姓名搜索"));
    connect(search_bar_, &SearchBar::textChanged, this, &SelectAtMemberForm::OnSearchBarTextChanged);

    close_button_.setObjectName(QStringLiteral("at_member_close_button_"));
    close_button_.setFixedSize(24, 24);
    close_button_.setCursor(Qt::PointingHandCursor);
    close_button_.setFocusPolicy(Qt::NoFocus);
    close_button_.setIcon(QIcon(kImgClose));
    close_button_.setIconSize(QSize(24, 24));
    close_button_.setStyleSheet(QStringLiteral("border: 0px;"));
    connect(&close_button_, &QPushButton::clicked, this, &SelectAtMemberForm::OnCloseFormButtonClicked);

    top_bar_.setFixedSize(578, 48);
    auto* top_layout = new QHBoxLayout(&top_bar_);
    top_layout->setContentsMargins(0, 0, 0, 0);
    top_layout->setSpacing(0);
    top_layout->addWidget(search_bar_);
    top_layout->addSpacing(48);
    top_layout->addWidget(&close_button_);

    member_list_ = new ListForm;
    member_list_->setObjectName(QStringLiteral("at_member_list_"));
    member_list_->setFrameShape(QFrame::NoFrame);
    member_list_->list_form_widget_->setStyleSheet(
        QStringLiteral("#list_form_widget_{background: #FFFFFF;}"));
    member_list_->list_form_layout_->setSpacing(0);
    member_list_->list_form_layout_->setContentsMargins(0, 0, 44, 0);
    member_list_->setAttribute(Qt::WA_MacShowFocusRect, false);
    SetSuspendedScrollBar(member_list_);
    connect(member_list_, &ListForm::ConfirmSelectItem, this, &SelectAtMemberForm::OnConfirmSelectItem);
    connect(member_list_, &ListForm::CancelSelectItem, this, &SelectAtMemberForm::OnCancelSelectItem);

    select_all_box_.setObjectName(QStringLiteral("at_all_check_box_"));
    select_all_box_.setFixedHeight(21);
    select_all_box_.setCursor(Qt::PointingHandCursor);
    select_all_box_.setChecked(false);
    select_all_box_.setText(QStringLiteral("全选"));
    select_all_box_.setStyleSheet(kSelectAllEnabledStyle);
    connect(&select_all_box_, &QCheckBox::clicked, this, &SelectAtMemberForm::OnAtAllMemberButtonClicked);

    confirm_button_.setObjectName(QStringLiteral("at_member_confirm_button_"));
    confirm_button_.setFixedSize(88, 40);
    confirm_button_.setFocusPolicy(Qt::NoFocus);
    confirm_button_.setCursor(Qt::PointingHandCursor);
    confirm_button_.setText(QStringLiteral("确定"));
    confirm_button_.setStyleSheet(QStringLiteral("QPushButton{font-size: 18px;font-family: ") +
                                  kUiFontFamily +
                                  QStringLiteral(";border-radius: 8px;color: #FFFFFF;background: #216AE9;}"
                                                 "QPushButton::hover{background:#1556C7;}"));
    connect(&confirm_button_, &QPushButton::clicked, this,
            &SelectAtMemberForm::OnConfirmAtMemberButtonClicked);

    bottom_bar_.setFixedSize(578, 40);
    auto* bottom_layout = new QHBoxLayout(&bottom_bar_);
    bottom_layout->setContentsMargins(0, 0, 0, 0);
    bottom_layout->setSpacing(0);
    bottom_layout->addWidget(&select_all_box_);
    bottom_layout->addStretch();
    bottom_layout->addWidget(&confirm_button_);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(104, 38, 60, 49);
    layout->addWidget(&top_bar_);
    layout->addSpacing(24);
    layout->addWidget(member_list_);
    layout->addSpacing(24);
    layout->addWidget(&bottom_bar_);
}

SelectAtMemberForm::~SelectAtMemberForm()
{
    // The rows go before the widgets held by value.
    delete layout();
}

void SelectAtMemberForm::ShowSelectAtMemberWidget(QWidget* widget, int group_id,
                                                  QVector<int> at_member_id_list, bool at_all)
{
    asking_widget_ = widget;
    at_all_ = at_all;
    group_id_ = group_id;
    qCDebug(lcActivities) << "SelectAtMemberForm::ShowSelectAtMemberWidget" << at_member_id_list;
    selected_ids_ = QSet<int>(at_member_id_list.cbegin(), at_member_id_list.cend());
    QNetworkReply* reply = NetworkManager::instance()->GetActivityAtList(group_id);
    at_list_reply_ = reply;
    ConnectOwnedReply(reply, this, &SelectAtMemberForm::OnGetActivityAtList);
}

void SelectAtMemberForm::OnGetActivityAtList()
{
    const ReplyRelease reply = TakeReply(sender());
    if (!reply || reply.get() != at_list_reply_)
        return;
    at_list_reply_ = nullptr;
    member_list_->Clear();
    members_.clear();
    if (reply->error() != QNetworkReply::NoError)
        return;
    const int user_id = GetCurrentUserInfo().id;
    const QJsonArray array = QJsonDocument::fromJson(reply->readAll()).array();
    for (const QJsonValue& value : array) {
        const VLAtMemberInfo member(value.toObject());
        if (member.member != user_id)
            members_.append(member);
    }
    ShowAtMemberList(members_);
}

void SelectAtMemberForm::ShowAtMemberList(const QVector<VLAtMemberInfo>& members)
{
    member_list_->Clear();
    for (const VLAtMemberInfo& member : members)
        member_list_->AddItemWidget(new AtMemberItemWidget(member), 0, Qt::AlignTop);
    SetSelectAllBoxEnabled(!members.isEmpty());
    if (!members.isEmpty())
        ApplySelectedState();
}

void SelectAtMemberForm::SetSelectAllBoxEnabled(bool enabled)
{
    select_all_box_.setEnabled(enabled);
    select_all_box_.setStyleSheet(enabled ? kSelectAllEnabledStyle : kSelectAllDisabledStyle);
}

void SelectAtMemberForm::ApplySelectedState()
{
    QSet<int> all_ids;
    for (const VLAtMemberInfo& member : qAsConst(members_))
        all_ids.insert(member.member);
    if (at_all_) {
        selected_ids_ = all_ids;
        at_all_ = false;
    }
    // Ids of people not listed (the user, a member who left) are dropped.
    selected_ids_.intersect(all_ids);
    const QList<ListFormItemWidget*> rows = member_list_->item_widget_list_;
    for (ListFormItemWidget* row : rows) {
        if (selected_ids_.contains(Row(row)->member().member)) {
            row->SetSelected(true);
            emit row->clicked(false);
        }
    }
    UpdateAllSelectedCheckBox();
}

void SelectAtMemberForm::LogSelectedRows(bool with_count)
{
    qCDebug(lcActivities) << "------------------begin------------------------";
    if (with_count)
        qCDebug(lcActivities) << member_list_->selected_item_widget_list_.size();
    for (ListFormItemWidget* row : qAsConst(member_list_->selected_item_widget_list_))
        qCDebug(lcActivities) << Row(row)->member().member << Row(row)->member().alias;
    qCDebug(lcActivities) << "------------------end------------------------";
}

void SelectAtMemberForm::OnConfirmSelectItem(ListFormItemWidget* target_widget)
{
    if (AtMemberItemWidget* row = Row(target_widget))
        selected_ids_.insert(row->member().member);
    UpdateAllSelectedCheckBox();
    LogSelectedRows(true);
}

void SelectAtMemberForm::OnCancelSelectItem(ListFormItemWidget* target_widget)
{
    if (AtMemberItemWidget* row = Row(target_widget))
        selected_ids_.remove(row->member().member);
    UpdateAllSelectedCheckBox();
    LogSelectedRows(false);
}

void SelectAtMemberForm::UpdateAllSelectedCheckBox()
{
    const QList<ListFormItemWidget*>& rows = member_list_->item_widget_list_;
    bool all = !rows.isEmpty();
    for (ListFormItemWidget* row : rows)
        all = all && row->IsSelected();
    select_all_box_.setChecked(all);
}

void SelectAtMemberForm::OnAtAllMemberButtonClicked()
{
    qCDebug(lcActivities) << "at all member push button was clicked";
    const bool checked = select_all_box_.isChecked();
    SetAllItemsSelected(checked);
    select_all_box_.setChecked(checked);
    qCDebug(lcActivities) << (checked ? "selected all !" : "cancel selected all !");
}

void SelectAtMemberForm::SetAllItemsSelected(bool selected)
{
    // The rows shown only: members the filter hides keep their state.
    for (ListFormItemWidget* row : qAsConst(member_list_->item_widget_list_)) {
        row->SetSelected(selected);
        const int id = Row(row)->member().member;
        if (selected) {
            selected_ids_.insert(id);
            if (!member_list_->selected_item_widget_list_.contains(row))
                member_list_->selected_item_widget_list_.append(row);
        } else {
            selected_ids_.remove(id);
            member_list_->selected_item_widget_list_.removeOne(row);
        }
    }
}

void SelectAtMemberForm::OnSearchBarTextChanged(QString text)
{
    QVector<VLAtMemberInfo> shown;
    for (const VLAtMemberInfo& member : qAsConst(members_)) {
        if (member.alias.contains(text, Qt::CaseSensitive))
            shown.append(member);
    }
    ShowAtMemberList(shown);
}

QList<VLAtMemberInfo> SelectAtMemberForm::GetSelectedAtMemberInfoList() const
{
    QList<VLAtMemberInfo> chosen;
    for (const VLAtMemberInfo& member : members_) {
        if (selected_ids_.contains(member.member))
            chosen.append(member);
    }
    return chosen;
}

void SelectAtMemberForm::OnConfirmAtMemberButtonClicked()
{
    search_bar_->line_edit()->clear();
    // Without member records (a failed or empty list) nobody is mentioned,
    // least of all everybody.
    QList<VLAtMemberInfo> infos;
    QList<int> ids;
    bool at_all = false;
    if (!members_.isEmpty()) {
        infos = GetSelectedAtMemberInfoList();
        ids = selected_ids_.values();
        at_all = selected_ids_.size() == members_.size();
    }
    QWidget* asking = asking_widget_;
    ResetForm();
    emit SignalForwarder::instance()->ConfirmSelectAtMemberIdList(asking, infos, ids, at_all);
}

void SelectAtMemberForm::OnCloseFormButtonClicked()
{
    search_bar_->line_edit()->clear();
    ResetForm();
    emit CancelSelectAtMember();
}

void SelectAtMemberForm::ResetForm()
{
    selected_ids_.clear();
    member_list_->Clear();
    members_.clear();
    search_bar_->line_edit()->clear();
    at_all_ = false;
    asking_widget_ = nullptr;
    at_list_reply_ = nullptr;
    select_all_box_.setChecked(false);
    SetSelectAllBoxEnabled(true);
}

void SelectAtMemberForm::paintEvent(QPaintEvent*)
{
    PaintStyledBackground(this);
}
