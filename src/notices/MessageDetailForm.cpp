/*
 * Shows a column of notices and, to its left, the activity that the chosen notice is about.
 * Choosing, refreshing and reloading all go through OnShowMessageDetail, which asks for the user's
 * role in the group and then for the activity, because the activity widget is built from both. One
 * reply is awaited at a time: Await drops the previous one, and IsAwaited lets a slot go on only
 * for the current one. Scrolling down requests further notice pages, which arrive through
 * DatabaseManager. Closing cancels the awaited reply and empties both lists.
 */
#include "MessageDetailForm.h"

#include "MessageItemWidget.h"
#include "NoticeLists.h"
#include "NoticeTexts.h"
#include "activities/ActivityControlForm.h"
#include "activities/ActivityItemWidget.h"
#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "common/constants/AppConstants.h"
#include "model/VLActivity.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "realtime/store/DatabaseManager.h"
#include "session/CurrentUserInfo.h"
#include "widgets/ContentExceptionWidget.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/list/ListForm.h"
#include "widgets/list/ListFormCustomWidget.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkReply>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const QString kTextActivityDeleted = QString::fromUtf8("该动态已被删除");

int CurrentUserId()
{
    return GetCurrentUserInfo().id;
}

}  // namespace

MessageDetailForm::MessageDetailForm(QWidget* parent) : QWidget(parent)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("MessageDetailForm"));

    // Both parts must exist before the layout adds them, which also makes this form their parent.
    BuildActivityPart();
    BuildMessageColumn();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(target_content_widget_);
    layout->addWidget(message_list_widget_);

    // Over the left part when shown, outside the layout.
    deleted_widget_ = new ContentExceptionWidget(0, this);
    deleted_widget_->setObjectName(QStringLiteral("deleted_widget_"));
    deleted_widget_->hide();
    load_failed_widget_ = new ContentExceptionWidget(1, this);
    load_failed_widget_->setObjectName(QStringLiteral("load_failed_widget_"));
    load_failed_widget_->hide();
    connect(load_failed_widget_, &ContentExceptionWidget::ReloadContent, this,
            &MessageDetailForm::OnReloadContent);

    // This signal also arrives while the form is hidden, a case the slot treats separately.
    connect(DatabaseManager::instance(), &DatabaseManager::LoadAllNoticeMessageSucceedSignal, this,
            &MessageDetailForm::OnLoadAllNoticeMessageSucceed);
    connect(SignalForwarder::instance(), &SignalForwarder::RefreshMessageDetail, this,
            &MessageDetailForm::OnRefreshMessageDetail);
    hide();
}

MessageDetailForm::~MessageDetailForm() = default;

void MessageDetailForm::BuildActivityPart()
{
    target_content_widget_ = new QWidget;
    target_content_widget_->setObjectName(QStringLiteral("target_content_widget_"));
    target_content_widget_->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the background on this widget; a bare rule would reach the widgets
    // inside it as well.
    target_content_widget_->setStyleSheet(QStringLiteral("#target_content_widget_{background:#F5F5F5;}"));
    activity_list_form_ = new ListForm;
    SetUpNoticeList(activity_list_form_);
    connect(activity_list_form_, &ListForm::DeleteItemSucceed, this, &MessageDetailForm::OnDeleteItemSucceed);
    auto* layout = new QVBoxLayout(target_content_widget_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(activity_list_form_);
}

void MessageDetailForm::BuildMessageColumn()
{
    message_list_form_ = new ListForm;
    SetUpNoticeList(message_list_form_);
    connect(message_list_form_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &MessageDetailForm::OnScrollBarValueChanged);
    message_list_widget_ = new QWidget;
    message_list_widget_->setObjectName(QStringLiteral("message_list_widget_"));
    message_list_widget_->setAttribute(Qt::WA_StyledBackground);
    message_list_widget_->setMaximumWidth(form_width_);
    message_list_widget_->setStyleSheet(QStringLiteral("#message_list_widget_{background:#FFFFFF;}"));
    auto* layout = new QHBoxLayout(message_list_widget_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(message_list_form_);
}

// Rebuilds the column from the caller's notices and then loads the chosen one as if its row had
// been clicked.
void MessageDetailForm::ShowMessageDetailForm(QVector<VLNoticeMessage> notice_message_vector,
                                              VLNoticeMessage notice_message)
{
    // isSharedWith() compares the data pointer and not the elements; vectors that share their data
    // are equal, so there is nothing to assign.
    if (!notice_message_vector.isSharedWith(notice_message_vector_))
        notice_message_vector_ = notice_message_vector;
    // The division counts full pages: two full pages and three more notices give 2, which is then
    // the page number OnScrollBarValueChanged asks for next.
    loaded_page_count_ = notice_message_vector_.size() / kNoticePageSize;
    message_list_form_->Clear();
    for (const VLNoticeMessage& notice : qAsConst(notice_message_vector_))
        AddNoticeRow(notice);
    // Clear() took the end row away with the others, and the last page may have come while the
    // form was hidden.
    if (is_all_loaded_)
        message_list_form_->AddItemWidget(NewEndOfListRow(), 0, Qt::AlignTop);
    OnShowMessageDetail(notice_message);
}

void MessageDetailForm::AddNoticeRow(const VLNoticeMessage& notice)
{
    auto* row = new MessageItemWidget(notice);
    message_list_form_->AddItemWidget(row, 0, Qt::AlignTop);
    connect(row, &MessageItemWidget::ShowMessageDetail, this, &MessageDetailForm::OnShowMessageDetail);
}

void MessageDetailForm::OnScrollBarValueChanged(int current_value)
{
    const QScrollBar* scroll_bar = message_list_form_->verticalScrollBar();
    qCDebug(lcRealtime) << "MessageDetailForm::OnScrollBarValueChanged" << scroll_bar << current_value
                        << " / " << scroll_bar->maximum();
    const int maximum = scroll_bar->maximum();
    // Scrolling emits many values near the end, so is_loading_ holds back further requests until
    // OnLoadAllNoticeMessageSucceed lowers it.
    if (!ReachesNextPage(current_value, maximum) || is_loading_ || is_all_loaded_)
        return;
    is_loading_ = true;
    RequestNoticePage(loaded_page_count_);
}

void MessageDetailForm::OnLoadAllNoticeMessageSucceed(QVector<VLNoticeMessage> message_list)
{
    ++loaded_page_count_;
    is_loading_ = false;
    // A page that is not full is the last. If the last notices fill a page exactly, the end shows
    // with the next page, which comes back empty.
    const bool is_short = message_list.size() < kNoticePageSize;
    if (isHidden()) {
        // Opening rebuilds the column from the list panel's notices, so rows
        // built now would only ask the server twice for each notice. What
        // counts is whether the last page of the visit was short, including
        // a visit after one in which this panel never opened.
        is_all_loaded_ = is_short;
        return;
    }
    for (const VLNoticeMessage& notice : qAsConst(message_list))
        AddNoticeRow(notice);
    qCDebug(lcRealtime) << this << "page of" << message_list.size();
    // The flag keeps a further short page from adding a second end row.
    if (is_short && !is_all_loaded_) {
        is_all_loaded_ = true;
        message_list_form_->AddItemWidget(NewEndOfListRow(), 0, Qt::AlignTop);
    }
}

void MessageDetailForm::OnShowMessageDetail(VLNoticeMessage notice_message)
{
    qCDebug(lcRealtime) << "MessageDetailForm::OnShowMessageDetail" << notice_message.id;
    // Kept because the steps to come read it: the group id now, the activity id once the role has
    // arrived, and the whole notice on a refresh or reload.
    notice_message_ = notice_message;
    Await(NetworkManager::instance()->GetMyGroupRole(notice_message_.group_id),
          &MessageDetailForm::OnGetMyGroupRoleRequestFinished);
}

// Makes this reply the only one whose answer counts. A null reply just cancels the current wait,
// and the slot is then not used.
void MessageDetailForm::Await(QNetworkReply* reply, void (MessageDetailForm::*slot)())
{
    if (awaited_reply_) {
        // Its answer is about a notice that is no longer chosen.
        disconnect(awaited_reply_, nullptr, this, nullptr);
        // abort() emits finished(), which would run the old slot had it not been disconnected
        // first. Only connections to this form were cut, so the one made by ConnectOwnedReply
        // still takes the reply out of the form's ownership.
        awaited_reply_->abort();
    }
    awaited_reply_ = reply;
    if (reply)
        ConnectOwnedReply(reply, this, slot);
}

// Ends the wait when the reply is the current one. Clearing the pointer matters: the role slot
// calls Await again while it still holds its finished reply, which would otherwise be aborted
// there.
bool MessageDetailForm::IsAwaited(QNetworkReply* reply)
{
    if (!reply || reply != awaited_reply_)
        return false;
    awaited_reply_ = nullptr;
    return true;
}

// First of the two steps. On failure the activity is not requested, and the placeholder offers a
// reload that starts again from the role.
void MessageDetailForm::OnGetMyGroupRoleRequestFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    if (!IsAwaited(reply.get()))
        return;
    if (reply->error() != QNetworkReply::NoError) {
        ShowPlaceholder(load_failed_widget_);
        return;
    }
    // A body that is no JSON object, or has no numeric role, gives 0, and the activity is
    // requested all the same.
    my_group_role_ = QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("role")).toInt();
    Await(NetworkManager::instance()->GetActivityInfo(notice_message_.activity_id),
          &MessageDetailForm::OnGetActivityInfoRequestFinished);
}

void MessageDetailForm::OnGetActivityInfoRequestFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    if (!IsAwaited(reply.get()))
        return;
    // Done before the error check, so a failed request does not leave the previous notice's
    // activity in the list.
    ClearActivity();
    if (reply->error() != QNetworkReply::NoError) {
        // Only a 404 means the activity was deleted. Without any HTTP answer the attribute is
        // empty and reads as 0, which leads to the placeholder with the reload.
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 404) {
            ShowPlaceholder(deleted_widget_);
            // Not from within this slot: a toast runs an event loop.
            MessageBoxForm::PostToast(kTextActivityDeleted);
        } else {
            ShowPlaceholder(load_failed_widget_);
        }
        return;
    }
    // An earlier notice may have left a placeholder over this part, which would cover the new
    // activity.
    HidePlaceholders();
    const VLActivity activity(QJsonDocument::fromJson(reply->readAll()).object());
    group_header_widget_ = NewGroupHeader(activity.group_name);
    activity_list_form_->AddItemWidget(group_header_widget_, 0, Qt::AlignTop);

    const bool is_own_activity = CurrentUserId() == activity.author.id;
    // Made where it stays, so it is styled once.
    activity_item_widget_ = new ActivityItemWidget(activity, my_group_role_, is_own_activity,
                                                   activity_list_form_->list_form_widget_);
    activity_item_widget_->bottom_rule()->hide();
    ActivityControlForm* control_form = activity_item_widget_->control_form();
    // setChecked() changes the button's state but emits no click, so the signal is emitted by hand
    // to make the control form's listeners act as if the user had pressed it.
    control_form->comment_button()->setChecked(true);
    emit control_form->CommentButtonClicked(true);
    activity_list_form_->AddItemWidget(activity_item_widget_, 0, Qt::AlignTop);
}

// Returns the header without a parent; the caller puts it into the activity list. It also sets the
// label and button members, which ClearActivity resets.
ListFormCustomWidget* MessageDetailForm::NewGroupHeader(const QString& group_name)
{
    auto* header = new ListFormCustomWidget;
    header->setObjectName(QStringLiteral("group_header_widget_"));
    header->setFixedHeight(37);
    group_prefix_label_ = new QLabel(kTextNoticeFrom);
    group_prefix_label_->setObjectName(QStringLiteral("group_prefix_label_"));
    group_prefix_label_->setStyleSheet(QStringLiteral("font-family: ") + kUiFontFamily +
                                       QStringLiteral(";font-size: 16px;color: #B9B9B9;"));
    group_name_button_ = new QPushButton(group_name);
    group_name_button_->setObjectName(QStringLiteral("group_name_button_"));
    group_name_button_->setFocusPolicy(Qt::NoFocus);
    group_name_button_->setStyleSheet(QStringLiteral("border:0px;font-family: ") + kUiFontFamily +
                                      QStringLiteral(";font-size: 16px;color: #738DBA;"));
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(64, 16, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(group_prefix_label_);
    layout->addSpacing(4);
    layout->addWidget(group_name_button_);
    layout->addStretch();
    return header;
}

// The pointers refer to rows of the list just cleared, so they are reset together with it and must
// not be used until the next activity is built.
void MessageDetailForm::ClearActivity()
{
    activity_list_form_->Clear();
    activity_item_widget_ = nullptr;
    group_header_widget_ = nullptr;
    group_prefix_label_ = nullptr;
    group_name_button_ = nullptr;
}

// Repeats both requests for the notice chosen last, so a changed role is picked up along with the
// activity.
void MessageDetailForm::OnRefreshMessageDetail()
{
    qCDebug(lcRealtime) << "MessageDetailForm::OnRefreshMessageDetail";
    OnShowMessageDetail(notice_message_);
}

void MessageDetailForm::OnReloadContent()
{
    qCDebug(lcRealtime) << "MessageDetailForm::OnReloadContent";
    OnShowMessageDetail(notice_message_);
}

// The list has reported the deletion, so the placeholder is shown without asking the server again.
void MessageDetailForm::OnDeleteItemSucceed()
{
    qCDebug(lcRealtime) << "MessageDetailForm::OnDeleteItemSucceed";
    ClearActivity();
    ShowPlaceholder(deleted_widget_);
}

// The two placeholders take the same place, so the other one is hidden first. Fitting comes before
// show(), because resizeEvent skips a hidden placeholder and its size may be out of date.
void MessageDetailForm::ShowPlaceholder(ContentExceptionWidget* placeholder)
{
    ContentExceptionWidget* other = placeholder == deleted_widget_ ? load_failed_widget_ : deleted_widget_;
    other->hide();
    FitPlaceholder(placeholder);
    placeholder->show();
    // Placeholders are outside the layout and overlap the activity part, so they must be on top of
    // it.
    placeholder->raise();
}

void MessageDetailForm::HidePlaceholders()
{
    deleted_widget_->hide();
    load_failed_widget_->hide();
}

// Covers what the notice column leaves free: a form 1000 wide with a column of 300 gives 700.
// qMax() keeps the width at 0 if the column is wider than the form.
void MessageDetailForm::FitPlaceholder(ContentExceptionWidget* placeholder)
{
    placeholder->move(0, 0);
    placeholder->setFixedSize(qMax(0, width() - message_list_widget_->width()), height());
}

// Starts the paging over for the next visit. The notices and the chosen notice are kept;
// ShowMessageDetailForm sets both anew and counts the pages again.
void MessageDetailForm::ResetUI()
{
    qCDebug(lcRealtime) << "MessageDetailForm::ResetUI";
    message_list_form_->Clear();
    ClearActivity();
    loaded_page_count_ = 0;
    is_all_loaded_ = false;
}

void MessageDetailForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout manages the placeholders, so a visible one is resized here by hand.
    for (ContentExceptionWidget* placeholder : {deleted_widget_, load_failed_widget_}) {
        if (placeholder->isVisible())
            FitPlaceholder(placeholder);
    }
}

void MessageDetailForm::closeEvent(QCloseEvent* event)
{
    qCDebug(lcRealtime)
        << "MessageDetailForm::closeEvent  SignalForwarder::instance().AfterHideMessageDetailForm()";
    // No notice is chosen any more.
    Await(nullptr, nullptr);
    // Comes after the wait is cancelled, so no late reply can fill the emptied list, and before
    // the signal, so its receivers find the form already reset.
    ResetUI();
    emit SignalForwarder::instance()->AfterHideMessageDetailForm();
    QWidget::closeEvent(event);
}

void MessageDetailForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
}
