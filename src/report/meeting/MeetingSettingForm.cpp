/*
 * Collects a meeting's name, summary and mentions, posts them and announces the meeting once the
 * server has accepted it. Mentions are kept in meeting_ as they are picked, while the circle, name
 * and summary are copied into it when the begin button is clicked. During a post the two input
 * rows are locked and post_reply_ identifies the answer being waited for. Success and cancelling
 * both end in Empty, which forgets that reply; a failure unlocks the rows with their content kept,
 * so the user can try again.
 */
#include "MeetingSettingForm.h"

#include "activities/ContentSettingWidget.h"
#include "common/AliveGuard.h"
#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "common/constants/AppConstants.h"
#include "common/constants/StyleSheets.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "report/ReportFormRows.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/PanelTitleBar.h"
#include "widgets/StyledBackground.h"

#include <QHBoxLayout>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const QString kTextTitle = QStringLiteral("视频会议");
const QString kTextNoRight = QStringLiteral("没有在该圈发布视频会议的权限");
const QString kTextPostFailed = QStringLiteral("发布失败，请检查网络后重试");
const QString kTextAskCancel = QStringLiteral("取消发布？（已编辑的内容将不会保存）");
using report_form::GreyLabelStyle;
using report_form::kRowWidth;

}  // namespace

MeetingSettingForm::MeetingSettingForm(QWidget* parent) : QWidget(parent)
{
    setFixedSize(786, 581);
    setObjectName(QStringLiteral("MeetingSettingForm"));
    setStyleSheet(QStringLiteral("#MeetingSettingForm{background: #FFFFFF;border-radius: 8px;}"));

    title_bar_ = new PanelTitleBar(kTextTitle, this);
    title_bar_->setFixedSize(kRowWidth, 29);
    connect(title_bar_->close_button(), &QPushButton::clicked, this,
            &MeetingSettingForm::OnCancelPostButtonClicked);
    BuildNameRow();
    BuildDescriptionRow();
    // The lock covers the two input rows but not the begin button, which the post and its answer
    // switch separately.
    input_lock_.Add(&name_row_);
    input_lock_.Add(&description_row_);

    begin_button_.setObjectName(QStringLiteral("begin_meeting_button_"));
    begin_button_.setFixedSize(kRowWidth, 72);
    begin_button_.setFocusPolicy(Qt::NoFocus);
    begin_button_.setCursor(Qt::PointingHandCursor);
    begin_button_.setText(QStringLiteral("开始会议"));
    begin_button_.setStyleSheet(kPrimaryButtonStyle);
    // Matches the empty name field: the button is enabled by a text change, and none has happened
    // yet.
    begin_button_.setEnabled(false);
    connect(&begin_button_, &QPushButton::clicked, this, &MeetingSettingForm::OnBeginLiveButtonClicked);

    // The layout makes the member widgets Qt children of this form. They are destroyed as members
    // before the QWidget base deletes its children, and a destroyed child leaves its parent, so
    // none is deleted twice.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(104, 48, 104, 96);
    layout->setSpacing(24);
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;
    layout->addWidget(title_bar_, 0, centred);
    layout->addSpacing(24);
    layout->addWidget(&name_row_, 0, centred);
    layout->addWidget(&description_row_, 0, centred);
    layout->addSpacing(24);
    layout->addWidget(&begin_button_, 0, centred);
}

void MeetingSettingForm::BuildNameRow()
{
    name_row_.setFixedSize(kRowWidth, 64);
    name_label_.setFixedWidth(90);
    name_label_.setText(QStringLiteral("会议名称："));
    name_label_.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    name_label_.setStyleSheet(GreyLabelStyle());
    name_edit_.setObjectName(QStringLiteral("meeting_name_edit_"));
    name_edit_.setFixedHeight(64);
    // The limit is enforced by the field itself, so the posted name needs no length check; the
    // placeholder text states the same number and has to change with it.
    name_edit_.setMaxLength(14);
    name_edit_.setAttribute(Qt::WA_MacShowFocusRect, false);
    name_edit_.setLayoutDirection(Qt::RightToLeft);
    name_edit_.setPlaceholderText(QStringLiteral("不超过14个字符"));
    name_edit_.setStyleSheet(QStringLiteral("QLineEdit{font-family: ") + kUiFontFamily +
                             QStringLiteral(";background-color:#f5f5f5;padding:20px;padding-right:24px;"
                                            "text-align:left;font-size:16px;color:#333333;border: 1px solid "
                                            "#CCCCCC;border-radius: 8px;}QLineEdit:focus{border: 1px solid "
                                            "#738DBA;}"));
    connect(&name_edit_, &QLineEdit::textChanged, this, &MeetingSettingForm::OnMeetingNameTextChanged);
    // The label and field become children of name_row_. They are declared after it in the class
    // and so destroyed before it; declared earlier, they would be deleted by the row first.
    auto* layout = new QHBoxLayout(&name_row_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(24);
    layout->addWidget(&name_label_);
    layout->addWidget(&name_edit_);
}

void MeetingSettingForm::BuildDescriptionRow()
{
    content_setting_widget_ =
        report_form::BuildSummaryRow(&description_row_, &description_label_, QStringLiteral("会议简要："),
                                     QStringLiteral("简要概述会议主要内容"));
    connect(content_setting_widget_, &ContentSettingWidget::SelectAtMemberButtonClicked, this,
            &MeetingSettingForm::OnSelectAtMemberButtonClicked);
}

QPushButton* MeetingSettingForm::close_button() const
{
    return title_bar_->close_button();
}

QLabel* MeetingSettingForm::title_label() const
{
    return title_bar_->title_label();
}

void MeetingSettingForm::SetCurrentGroup(const VLFavoGroup& group)
{
    current_group_ = group;
}

// Replaces the earlier choice entirely. Mentioning everyone and mentioning a list exclude each
// other: with at_all set, the ids are shown in the widget but not kept in meeting_, so the post
// carries the flag and an empty list.
void MeetingSettingForm::SetAtMemberInfoList(QList<VLAtMemberInfo> infos, QList<int> ids, bool at_all)
{
    meeting_.at_list.clear();
    meeting_.at_all = false;
    content_setting_widget_->SetAtMemberInfoList(infos, ids, at_all);
    if (at_all)
        meeting_.at_all = true;
    else
        meeting_.at_list = ids.toVector();
}

// Any character counts, a blank too. This also runs when code changes the field, as when Empty
// clears a name.
void MeetingSettingForm::OnMeetingNameTextChanged(const QString& text)
{
    begin_button_.setEnabled(!text.isEmpty());
}

void MeetingSettingForm::OnSelectAtMemberButtonClicked()
{
    qCDebug(lcReport) << "OnSelectAtMemberButtonClicked";
    // Passes the form itself as the receiver of the choice, along with the current mentions.
    emit SignalForwarder::instance()->SelectAtMember(this, current_group_.id, meeting_.at_list,
                                                     meeting_.at_all);
}

// Posts what the form holds now. The button goes off before anything else, so a second click
// cannot start another post.
void MeetingSettingForm::OnBeginLiveButtonClicked()
{
    qCDebug(lcReport) << "begin_live_push_button_ was clicked";
    begin_button_.setEnabled(false);
    meeting_.group = current_group_.id;
    meeting_.name = name_edit_.text();
    meeting_.words = content_setting_widget_->text_edit()->toPlainText();
    QNetworkReply* reply = NetworkManager::instance()->PostMeetingActivity(meeting_);
    // Remembered so that the answer can be told from that of a post the user has since cancelled.
    post_reply_ = reply;
    connect(reply, &QNetworkReply::finished, this, &MeetingSettingForm::OnPostActivityFinished);
    input_lock_.SetLocked(true);
}

void MeetingSettingForm::OnPostActivityFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    // The post of a form emptied meanwhile (cancelled) begins nothing.
    if (!reply || reply.get() != post_reply_)
        return;
    // Cleared and unlocked before the outcome is looked at, so success and failure alike leave no
    // post pending.
    post_reply_ = nullptr;
    input_lock_.SetLocked(false);
    switch (reply->error()) {
        case QNetworkReply::NoError:
            // Counted before the signal goes out, so a cancel question still open finds the number
            // changed when it returns.
            ++begun_meetings_;
            // Has to come before Empty, which replaces meeting_ with a blank one: the receivers
            // would otherwise get a meeting without name or mentions.
            emit SignalForwarder::instance()->MeetingBegin(meeting_, current_group_);
            Empty();
            return;
        // A refusal for lack of rights (HTTP 403 or 401) gets its own message, since checking the
        // network would not help. The name was locked during the post and cannot be empty, so the
        // button may come back on.
        case QNetworkReply::ContentAccessDenied:
        case QNetworkReply::AuthenticationRequiredError:
            begin_button_.setEnabled(true);
            MessageBoxForm::PostToast(kTextNoRight);
            return;
        default:
            begin_button_.setEnabled(true);
            MessageBoxForm::PostToast(kTextPostFailed);
            return;
    }
}

// Forgetting the reply is what cancels a post here: the request is not aborted, but its answer no
// longer matches post_reply_ and begins nothing.
void MeetingSettingForm::Empty()
{
    post_reply_ = nullptr;
    input_lock_.SetLocked(false);
    name_edit_.clear();
    content_setting_widget_->ClearContent();
    meeting_ = VLMeeting();
    begin_button_.setEnabled(false);
}

// Closes at once when nothing was entered, and otherwise asks first. A post keeps running behind
// the question, so its answer can arrive before the user's.
void MeetingSettingForm::OnCancelPostButtonClicked()
{
    const bool untouched = content_setting_widget_->text_edit()->toPlainText().isEmpty() &&
                           name_edit_.text().isEmpty() && !meeting_.at_all && meeting_.at_list.isEmpty();
    if (!untouched) {
        // A meeting posted while the question is open has begun and left the
        // form empty, its page closed: nothing is left to cancel.
        const int begun = begun_meetings_;
        // If the meeting began meanwhile, say with the count going from 0 to 1, even a confirmed
        // cancel is dropped, and CancelPostMeeting is not sent for a meeting that exists.
        if (!MessageBoxForm::Ask(kTextAskCancel, {this}) || begun != begun_meetings_)
            return;
    }
    Empty();
    emit CancelPostMeeting();
}

// A QWidget subclass does not draw its style sheet background by itself; without this the white
// rounded panel set in the constructor would not appear.
void MeetingSettingForm::paintEvent(QPaintEvent*)
{
    PaintStyledBackground(this);
}
