/*
 * Lists the user's pre-posted reports for the current group and takes the selected one live.
 * Showing the form fetches the list and hiding it clears the list. A start runs through the states
 * of start_: the document is checked, the audio stream address fetched, the report switched live,
 * and then BeginPrepostedReport is emitted. A start can be given up at any step, so late answers
 * are recognised by comparing replies with list_reply_ and step_reply_, and a pending question by
 * start_number_. A report that went live after its start was given up is ended again.
 */
#include "PrepostActivityListForm.h"

#include "PrepostActivityItemWidget.h"
#include "PrepostReportManager.h"
#include "common/AliveGuard.h"
#include "common/Logging.h"
#include "common/constants/AppConstants.h"
#include "common/constants/StyleSheets.h"
#include "model/VLPrepostReport.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "report/AbandonedLiveReport.h"
#include "report/rules/DocumentChecksum.h"
#include "report/rules/PrepostPages.h"
#include "session/CurrentUserInfo.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/PanelTitleBar.h"
#include "widgets/StyledBackground.h"
#include "widgets/WidgetUtilities.h"
#include "widgets/list/ListForm.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVBoxLayout>

namespace {

const QString kTextTitle = QStringLiteral("预发布");
const QString kTextListFailed = QStringLiteral("预发布列表加载失败，请检查网络");
const QString kTextAskRetry = QStringLiteral("报告文件下载失败，是否重试？");
const QString kTextRequestFailed = QStringLiteral("请求失败，请重新尝试");
const QString kTextNoDocument = QStringLiteral("报告文件信息有误，无法开始报告");
const QString kTextDocumentTooComplex = QStringLiteral("报告文件过于复杂，无法开始报告");

QString StartButtonStyle()
{
    return QStringLiteral("QPushButton{font-size: 18px;font-family: ") + kUiFontFamily +
           QStringLiteral(
               ";font-weight: bold;border-radius: 8px;}QPushButton::disabled{color: rgba(0,0,0,0.34);"
               "background: #E5E5E5;}QPushButton::enabled{color: #FFFFFF;background: #37D564;}"
               "QPushButton::hover{background: #30b957;}");
}

}  // namespace

PrepostActivityListForm::PrepostActivityListForm(QWidget* parent) : QWidget(parent)
{
    setFixedSize(786, 680);
    setObjectName(QStringLiteral("PrepostActivityListForm"));
    setStyleSheet(QStringLiteral("#PrepostActivityListForm{background: #FFFFFF;border-radius: 8px;}"));

    auto* header = new PanelTitleBar(kTextTitle, this);
    header->setFixedSize(578, 40);
    close_button_ = header->close_button();

    list_container_ = new QWidget(this);
    list_container_->setObjectName(QStringLiteral("list_container_"));
    list_ = new ListForm(list_container_);
    list_->setFrameShape(QFrame::NoFrame);
    list_->list_form_layout_->setContentsMargins(0, 0, 0, 0);
    list_->list_form_layout_->setSpacing(24);
    SetSuspendedScrollBar(list_);
    auto* container_layout = new QVBoxLayout(list_container_);
    container_layout->setSpacing(0);
    // The left margin lines the rows up with the 578 wide header: (786 - 578) / 2 = 104. The
    // smaller right margin leaves 786 - 104 - 64 = 618 for the list, 40 more than a row needs.
    container_layout->setContentsMargins(104, 0, 64, 0);
    container_layout->addWidget(list_);
    // Stays hidden until a list with entries has arrived.
    list_container_->hide();

    auto* bottom = new QWidget(this);
    bottom->setFixedSize(578, 72);
    add_button_.setObjectName(QStringLiteral("add_prepost_button_"));
    add_button_.setText(QStringLiteral("添加预发布"));
    add_button_.setStyleSheet(kPrimaryButtonStyle);
    start_button_.setObjectName(QStringLiteral("start_report_button_"));
    start_button_.setText(QStringLiteral("开始报告"));
    start_button_.setStyleSheet(StartButtonStyle());
    start_button_.setEnabled(false);
    auto* bottom_layout = new QHBoxLayout(bottom);
    bottom_layout->setContentsMargins(0, 0, 0, 0);
    bottom_layout->setSpacing(16);
    // The layout gives these member buttons a parent. They are destroyed before that parent
    // deletes its children, so they are not deleted twice.
    for (QPushButton* button : {&add_button_, &start_button_}) {
        button->setFixedHeight(72);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        bottom_layout->addWidget(button);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(48);
    layout->setContentsMargins(0, 48, 0, 96);
    layout->addWidget(header, 0, Qt::AlignHCenter | Qt::AlignTop);
    layout->addWidget(list_container_);
    layout->addWidget(bottom, 0, Qt::AlignHCenter | Qt::AlignTop);

    connect(close_button_, &QPushButton::clicked, this, &PrepostActivityListForm::OnCloseFormButtonClicked);
    connect(&add_button_, &QPushButton::clicked, this,
            &PrepostActivityListForm::OnCreatePrepostButtonClicked);
    connect(&start_button_, &QPushButton::clicked, this, &PrepostActivityListForm::OnBeginLiveButtonClicked);
    connect(list_, &ListForm::HaveSelected, this, &PrepostActivityListForm::OnHaveSelected);
    connect(list_, &ListForm::NoneSelected, this, &PrepostActivityListForm::OnNoneSelected);
    // The manager is a shared instance, so its signals also arrive while no check is pending here.
    // Both slots test for kChecking first.
    connect(PrepostReportManager::instance(), &PrepostReportManager::CheckReportFileDone, this,
            &PrepostActivityListForm::OnCheckReportFileDone);
    connect(PrepostReportManager::instance(), &PrepostReportManager::CheckReportFileRefused, this,
            &PrepostActivityListForm::OnCheckReportFileRefused);
}

// Stores the group without fetching anything. The list follows it at the next showing, so the
// group should be set before the form is shown.
void PrepostActivityListForm::SetCurrentGroup(const VLFavoGroup& group)
{
    current_group_ = group;
}

void PrepostActivityListForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const int user_id = GetCurrentUserInfo().id;
    qCDebug(lcReport) << "PrepostActivityListForm::GetPrepostActivityList" << user_id << current_group_.id;
    QNetworkReply* reply = NetworkManager::instance()->GetPrepostActivityList(user_id, current_group_.id);
    // Remembers the newest request. If the form is hidden and shown again quickly, the answer to
    // the earlier request no longer matches and is dropped.
    list_reply_ = reply;
    connect(reply, &QNetworkReply::finished, this, &PrepostActivityListForm::OnGetPrepostActivityList);
}

void PrepostActivityListForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Closed or left for the composer: what its start still answers changes
    // nothing. A minimised window keeps it.
    if (!event->spontaneous())
        EndStart();
    // The request is not aborted; its answer still arrives, is released and then ignored.
    list_reply_ = nullptr;
    list_->Clear();
    list_container_->hide();
    // Must come after EndStart, which may have enabled the button for a row that has just been
    // cleared.
    start_button_.setEnabled(false);
}

void PrepostActivityListForm::OnGetPrepostActivityList()
{
    const ReplyRelease reply = TakeReply(sender());
    // An answer for a showing that is over.
    if (reply.get() != list_reply_)
        return;
    list_reply_ = nullptr;
    qCDebug(lcReport) << "PrepostActivityListForm::OnGetPrepostActivityList";
    list_->Clear();
    if (reply->error() != QNetworkReply::NoError) {
        MessageBoxForm::PostToast(kTextListFailed);
        return;
    }
    // A body that is not a JSON array gives an empty array, so it is handled like an empty list
    // and the container stays hidden.
    const QJsonArray entries = QJsonDocument::fromJson(reply->readAll()).array();
    if (entries.isEmpty())
        return;
    list_container_->show();
    for (const QJsonValue& value : entries)
        list_->AddItemWidget(new PrepostActivityItemWidget(VLPrepostReport(value.toObject())), 0,
                             Qt::AlignTop);
    list_->SetCurrentRow(0);
}

void PrepostActivityListForm::OnHaveSelected()
{
    // Choosing another row during a start must not enable the button, or a second start could
    // overlap the first.
    start_button_.setEnabled(start_ == Start::kIdle);
}

void PrepostActivityListForm::OnNoneSelected()
{
    start_button_.setEnabled(false);
}

// Gives up or completes the start. The new number invalidates a retry question still open, and the
// null step_reply_ makes answers still on their way count as stale. It is harmless when no start
// is running.
void PrepostActivityListForm::EndStart()
{
    start_ = Start::kIdle;
    ++start_number_;
    step_reply_ = nullptr;
    start_button_.setEnabled(list_->latest_selected_widget_ != nullptr);
}

// Records the step and its reply together, so that one reply at a time can move the start forward.
void PrepostActivityListForm::AwaitStep(Start step, QNetworkReply* reply,
                                        void (PrepostActivityListForm::*slot)())
{
    start_ = step;
    step_reply_ = reply;
    connect(reply, &QNetworkReply::finished, this, slot);
}

// Returns the reply if it belongs to the current step, otherwise null. A stale reply is taken over
// all the same, so it is released here. Clearing step_reply_ means the caller must either begin
// the next step or end the start.
ReplyRelease PrepostActivityListForm::TakeStepReply(QObject* sender)
{
    ReplyRelease reply = TakeReply(sender);
    if (!reply || reply.get() != step_reply_)
        return nullptr;
    step_reply_ = nullptr;
    return reply;
}

void PrepostActivityListForm::OnBeginLiveButtonClicked()
{
    qCDebug(lcReport) << "PrepostActivityListForm::OnBeginLiveButtonClicked";
    const auto* row = qobject_cast<PrepostActivityItemWidget*>(list_->latest_selected_widget_);
    if (start_ != Start::kIdle || !row)
        return;
    // Built as a separate report, because the rows can go while the start continues: a minimised
    // window clears the list but keeps the start.
    report_ = VLReport(row->entry(), row->activity());
    // The checksum names the folder its slides are read from.
    if (!IsDocumentChecksum(report_.file.checksum)) {
        qCWarning(lcReport) << "report" << report_.id << "has no valid document checksum; it cannot start";
        MessageBoxForm::PostToast(kTextNoDocument);
        return;
    }
    // State and number are set before the signal goes out. An answer delivered directly from
    // within the emit would otherwise find kIdle and be dropped.
    start_ = Start::kChecking;
    ++start_number_;
    start_button_.setEnabled(false);
    emit PrepostReportManager::instance()->CheckReportFileSignal(report_);
}

void PrepostActivityListForm::OnCheckReportFileDone(bool is_done)
{
    if (start_ != Start::kChecking)
        return;
    if (!is_done) {
        // The list may go, or its start end, while it asks.
        const AliveGuard guard{this};
        // Example: the start has number 1 when the question opens. Hiding the form raises it to 2,
        // so the answer, whatever it is, is ignored. A start begun meanwhile would have raised it
        // to 3. A retry keeps both the number and kChecking, so the next result is accepted.
        const quint64 start = start_number_;
        const bool retry = MessageBoxForm::Ask(kTextAskRetry);
        if (!guard || start != start_number_)
            return;
        if (retry)
            emit PrepostReportManager::instance()->CheckReportFileSignal(report_);
        else
            EndStart();
        return;
    }
    AwaitStep(Start::kPushAddress, NetworkManager::instance()->GetAudioStreamAddress(report_.id),
              &PrepostActivityListForm::OnGetAudioStreamAddressRequestFinished);
}

void PrepostActivityListForm::OnCheckReportFileRefused()
{
    if (start_ != Start::kChecking)
        return;
    // Fetching the pages again would make nothing: no retry is offered.
    EndStart();
    MessageBoxForm::PostToast(kTextDocumentTooComplex);
}

void PrepostActivityListForm::OnGetAudioStreamAddressRequestFinished()
{
    const ReplyRelease reply = TakeStepReply(sender());
    if (!reply)
        return;
    if (reply->error() != QNetworkReply::NoError) {
        EndStart();
        MessageBoxForm::PostToast(kTextRequestFailed);
        return;
    }
    report_.audio_stream_address =
        QJsonDocument::fromJson(reply->readAll()).object().value(QLatin1String("source")).toString();
    QNetworkReply* live_switch = NetworkManager::instance()->BeginReportLive(report_.id);
    // Kept apart from step_reply_, which EndStart clears. The server may carry out the switch even
    // after the start is given up, and the report's id is then needed to end it. A later start of
    // the same report replaces the entry.
    live_switches_.insert(report_.id, live_switch);
    AwaitStep(Start::kLiveSwitch, live_switch, &PrepostActivityListForm::OnBeginReportLiveRequestFinished);
}

// Finds the report whose newest live switch is this reply and removes the entry. The result 0
// means the reply has been superseded. Example: report 7 is started, given up and started again;
// the first answer yields 0 and the second yields 7.
qint64 PrepostActivityListForm::TakeLiveSwitch(const QNetworkReply* reply)
{
    for (auto it = live_switches_.begin(); it != live_switches_.end(); ++it) {
        if (it.value() == reply) {
            const qint64 report = it.key();
            live_switches_.erase(it);
            return report;
        }
    }
    return 0;
}

void PrepostActivityListForm::OnBeginReportLiveRequestFinished()
{
    // Does not use TakeStepReply, since that would discard the answer of a start given up, and
    // such an answer still needs handling below.
    const ReplyRelease reply = TakeReply(sender());
    if (!reply)
        return;
    // Taken before any branch, so the entry goes whether the switch succeeded, failed or was given
    // up. The 0 of a superseded switch keeps the code below from ending a report that a newer
    // start is making live.
    const qint64 newest_switch_of = TakeLiveSwitch(reply.get());
    const bool live = reply->error() == QNetworkReply::NoError;
    if (reply.get() != step_reply_) {
        // Its start was given up: nobody runs the report it made live.
        if (live && newest_switch_of != 0)
            EndAbandonedLiveReport(newest_switch_of);
        return;
    }
    step_reply_ = nullptr;
    // Back to idle before the signal, so receivers find the form ready for another start. EndStart
    // leaves report_ alone, and it still carries the stream address fetched before.
    EndStart();
    if (!live) {
        MessageBoxForm::PostToast(kTextRequestFailed);
        return;
    }
    emit BeginPrepostedReport(report_, current_group_);
}

// Announces the wish to close and no more. A running start is ended by hideEvent once the form is
// really hidden.
void PrepostActivityListForm::OnCloseFormButtonClicked()
{
    qCDebug(lcReport) << "OnCloseFormButtonClicked was exec";
    emit CloseForm();
}

void PrepostActivityListForm::OnCreatePrepostButtonClicked()
{
    qCDebug(lcReport) << "OnCreatePrepostButtonClicked was exec";
    emit CreatePrepost();
}

void PrepostActivityListForm::paintEvent(QPaintEvent*)
{
    // Draws the white rounded panel of the style sheet, which a QWidget subclass has to paint
    // itself.
    PaintStyledBackground(this);
}
