#include "MessageForm.h"

#include "MessageItemWidget.h"
#include "NoticeDisplayCache.h"
#include "NoticeTexts.h"
#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "common/constants/AppConstants.h"
#include "realtime/store/DatabaseManager.h"
#include "session/CurrentUserInfo.h"
#include "widgets/WidgetAccessHelper.h"
#include "widgets/WidgetUtilities.h"
#include "widgets/list/ListForm.h"
#include "widgets/list/ListFormCustomWidget.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollBar>

namespace {

constexpr int kPageSize = 10;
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
    message_list_form_->setFrameShape(QFrame::NoFrame);
    message_list_form_->list_form_layout_->setSpacing(0);
    message_list_form_->list_form_layout_->setContentsMargins(0, 0, 0, 0);
    message_list_form_->setAttribute(Qt::WA_MacShowFocusRect, false);
    SetSuspendedScrollBar(message_list_form_);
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
    if (maximum <= 0 || double(current_value) / double(maximum) < 0.9 || is_loading_ || is_all_loaded_)
        return;
    is_loading_ = true;
    emit DatabaseManager::instance()->LoadAllNoticeMessageSignal(CurrentUserId(), loaded_page_count_,
                                                                 kPageSize);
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
    for (const VLNoticeMessage& notice : qAsConst(message_list)) {
        auto* row = new MessageItemWidget(notice);
        message_list_form_->AddItemWidget(row, 0, Qt::AlignTop);
        notice_message_vector_.append(notice);
        connect(row, &MessageItemWidget::ShowMessageDetail, this, &MessageForm::OnShowMessageDetail);
    }
    qCDebug(lcRealtime) << this << "page of" << message_list.size();
    if (message_list.size() < kPageSize) {
        is_all_loaded_ = true;
        AppendEndOfListRow();
    }
    if (isHidden() && loaded_page_count_ == 1)
        show();
}

void MessageForm::AppendEndOfListRow()
{
    auto* row = new ListFormCustomWidget;
    row->setObjectName(QStringLiteral("end_of_list_row_"));
    // White like the rows above it; a list row otherwise takes the button colour.
    row->setStyleSheet(QStringLiteral("#end_of_list_row_{background:#FFFFFF;}"));
    row->setFixedHeight(67);
    auto* label = new QLabel(kTextNoMoreNotices);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("font-family: ") + kUiFontFamily +
                         QStringLiteral(";font-size: 14px;color: #999999;"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(label);
    message_list_form_->AddItemWidget(row, 0, Qt::AlignTop);
}

void MessageForm::OnNewMessageList(QVector<VLNoticeMessage> new_message_list)
{
    const int user_id = CurrentUserId();
    for (const VLNoticeMessage& notice : qAsConst(new_message_list))
        emit DatabaseManager::instance()->StoreNoticeMessageSignal(user_id, notice);
    emit SignalForwarder::instance()->IncreaseUnreadMessageCount(new_message_list.size());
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
        auto* animation = new QPropertyAnimation(this, "geometry");
        animation->setDuration(300);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        animation->setStartValue(QRect(right - kSlideStartInset, top, 0, height));
        animation->setEndValue(QRect(right - form_width_ - kMainFormBorder, top, form_width_, height));
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }
    emit SignalForwarder::instance()->MessageFormStateChanged(true);
}
