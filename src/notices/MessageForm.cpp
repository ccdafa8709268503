#include "MessageForm.h"

#include "MessageItemWidget.h"
#include "NoticeDisplayCache.h"
#include "NoticeLists.h"
#include "NoticeTexts.h"
#include "ToastAfterPopup.h"
#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "realtime/store/DatabaseManager.h"
#include "session/CurrentUserInfo.h"
#include "widgets/WidgetAccessHelper.h"
#include "widgets/list/ListForm.h"
#include "widgets/list/ListFormCustomWidget.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollBar>

namespace {

// The main window's border, inside which the panel lies.
constexpr int kMainFormBorder = 2;
// The panel grows leftwards from a strip this far inside the window's right edge.
constexpr int kSlideStartInset = 70;

int CurrentUserId()
{
    return GetCurrentUserInfo().id;
}

}  // namespace

MessageForm::MessageForm(QWidget* parent) : QWidget(parent)
{
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(QStringLiteral("MessageForm"));
    setStyleSheet(QStringLiteral("#MessageForm{background:#FFFFFF;}"));

    message_list_form_ = new ListForm;
    message_list_form_->setMaximumWidth(form_width_);
    SetUpNoticeList(message_list_form_);
    message_list_form_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(message_list_form_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &MessageForm::OnScrollBarValueChanged);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(message_list_form_);

    connect(SignalForwarder::instance(), &SignalForwarder::NewMessageList, this,
            &MessageForm::OnNewMessageList);
    connect(DatabaseManager::instance(), &DatabaseManager::LoadAllNoticeMessageSucceedSignal, this,
            &MessageForm::OnLoadAllNoticeMessageSucceed);
    connect(DatabaseManager::instance(), &DatabaseManager::StoreNewNoticeMessagesSucceedSignal, this,
            &MessageForm::OnStoreNewNoticeMessagesSucceed);
    connect(DatabaseManager::instance(), &DatabaseManager::EarlierNoticesUnreadable, this,
            &MessageForm::OnEarlierNoticesUnreadable);
    // The rows' display values arrive before the first page.
    notice_cache::Prepare();
    hide();
}

void MessageForm::ClearMessageList()
{
    message_list_form_->Clear();
    notice_message_vector_.clear();
    is_all_loaded_ = false;
    loaded_page_count_ = 0;
    is_loading_ = false;
    notice_cache::Prepare();
    // The store answers in the order it was asked: a marker sent through its
    // thread now comes back after every page asked for before this clear.
    ++pending_clear_markers_;
    const QPointer<MessageForm> form(this);
    QMetaObject::invokeMethod(
        DatabaseManager::instance(),
        [form] {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [form] {
                    if (form)
                        --form->pending_clear_markers_;
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void MessageForm::OnScrollBarValueChanged(int current_value)
{
    const auto* scroll_bar = qobject_cast<QScrollBar*>(sender());
    if (!scroll_bar)
        scroll_bar = message_list_form_->verticalScrollBar();
    const int maximum = scroll_bar->maximum();
    if (!ReachesNextPage(current_value, maximum) || is_loading_ || is_all_loaded_)
        return;
    is_loading_ = true;
    RequestNoticePage(loaded_page_count_);
}

void MessageForm::OnLoadAllNoticeMessageSucceed(QVector<VLNoticeMessage> message_list)
{
    if (pending_clear_markers_ > 0) {
        qCDebug(lcRealtime) << this << "drops a page of" << message_list.size()
                            << "asked for before the list was cleared";
        return;
    }
    ++loaded_page_count_;
    is_loading_ = false;
    // Closed after the first page, the panel is not seen again before the
    // visit ends and the list is cleared: later pages (those the detail
    // panel loads) would only build rows that ask the server for nothing
    // anyone sees.
    const bool builds_rows = !isHidden() || loaded_page_count_ == 1;
    for (const VLNoticeMessage& notice : qAsConst(message_list)) {
        notice_message_vector_.append(notice);
        if (!builds_rows)
            continue;
        auto* row = new MessageItemWidget(notice);
        message_list_form_->AddItemWidget(row, 0, Qt::AlignTop);
        connect(row, &MessageItemWidget::ShowMessageDetail, this, &MessageForm::OnShowMessageDetail);
    }
    qCDebug(lcRealtime) << this << "page of" << message_list.size();
    if (message_list.size() < kNoticePageSize) {
        is_all_loaded_ = true;
        if (builds_rows)
            message_list_form_->AddItemWidget(NewEndOfListRow(), 0, Qt::AlignTop);
    }
    if (isHidden() && loaded_page_count_ == 1)
        show();
}

void MessageForm::OnNewMessageList(QVector<VLNoticeMessage> new_message_list)
{
    // Counted once the store has answered: a notice it holds already (the
    // server sent it again after an earlier run) is not new to the user.
    emit DatabaseManager::instance()->StoreNewNoticeMessagesSignal(CurrentUserId(), new_message_list);
}

void MessageForm::OnStoreNewNoticeMessagesSucceed(int user_id, QVector<VLNoticeMessage> new_notices)
{
    if (user_id == CurrentUserId() && !new_notices.isEmpty())
        emit SignalForwarder::instance()->IncreaseUnreadMessageCount(new_notices.size());
}

void MessageForm::OnShowMessageDetail(VLNoticeMessage notice_message)
{
    qCDebug(lcRealtime) << "MessageForm::OnShowMessageDetail(const VLNoticeMessage &notice_message)"
                        << notice_message.id;
    for (VLNoticeMessage& notice : notice_message_vector_) {
        if (notice.id == notice_message.id)
            notice.read = true;
    }
    SignalForwarder* hub = SignalForwarder::instance();
    emit hub->HideGroupSearchResultListForm();
    emit hub->HideCheckOrgInfoForm();
    emit hub->HideCreateGroupForm();
    emit hub->HideImportMemberForm();
    emit hub->ShowMessageDetailForm(notice_message_vector_, notice_message);
}

void MessageForm::OnEarlierNoticesUnreadable()
{
    // Follows the first page, which has opened the list by now: said once it
    // has closed, and once only, as the file stays as it is for the run.
    if (told_earlier_unreadable_)
        return;
    told_earlier_unreadable_ = true;
    PostToastAfterPopup(kTextEarlierNoticesUnreadable);
}

void MessageForm::closeEvent(QCloseEvent* event)
{
    qCDebug(lcRealtime)
        << "MessageForm::closeEvent  SignalForwarder::instance().SendMessageFormScrollValue(scroll_value)";
    SignalForwarder* hub = SignalForwarder::instance();
    emit hub->SendMessageFormScrollValue(message_list_form_->verticalScrollBar()->value());
    emit hub->MessageFormStateChanged(false);
    QWidget::closeEvent(event);
}

void MessageForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    QWidget* main_form = WidgetAccessHelper::instance()->GetMainForm();
    if (!main_form && parentWidget())
        main_form = parentWidget()->window();
    if (main_form) {
        const QWidget* top_bar = main_form->findChild<QWidget*>(QStringLiteral("MainFormTopWidget"));
        const int top_bar_height = top_bar ? top_bar->height() : 0;
        const int height = main_form->height() - top_bar_height - (2 * kMainFormBorder + 2);
        setFixedHeight(height);
        const QRect frame = main_form->frameGeometry();
        const int top = main_form->y() + frame.height() - kMainFormBorder - height;
        const int right = main_form->x() + main_form->width();
        // A child of the panel, so a panel destroyed while it slides in
        // takes the animation with it.
        auto* animation = new QPropertyAnimation(this, "geometry", this);
        animation->setDuration(300);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        animation->setStartValue(QRect(right - kSlideStartInset, top, 0, height));
        animation->setEndValue(QRect(right - form_width_ - kMainFormBorder, top, form_width_, height));
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }
    emit SignalForwarder::instance()->MessageFormStateChanged(true);
}
