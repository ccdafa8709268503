/*
 * Holds the input rows of a report form and drives the document chain from them. Choosing a file
 * puts a progress card in the place of the file button and starts the chain; its progress goes
 * straight to the card, while its result passes through here to the form. Posting fills the report
 * from the inputs and locks them until the post fails or the form is reset. The card exists only
 * while a file is in hand, so code that touches file_process_form_ checks it for null or creates
 * it first.
 */
#include "ReportSetupRows.h"

#include "ReportDocumentChain.h"
#include "ReportFormRows.h"
#include "activities/ContentSettingWidget.h"
#include "common/AliveGuard.h"
#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"
#include "session/CurrentUserInfo.h"
#include "upload/FileProcessForm.h"
#include "widgets/FileDialogHelper.h"
#include "widgets/MessageBoxForm.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QTextEdit>

namespace {

const QString kTextChooseFile = QStringLiteral("请选择文件 ( PDF )");
const QString kTextFileMissing = QStringLiteral("文件不存在，请重新选择");
const QString kTextFileUnreadable = QStringLiteral("无法打开文件，请重新选择");
using report_form::GreyLabelStyle;
using report_form::kRowWidth;

QString ToggleStyle()
{
    // A qproperty is applied once, not on each change of state, so both pictures go into one icon
    // and QIcon picks the off or on one.
    return QStringLiteral("QPushButton{border-radius: 8px;font-family: ") + kUiFontFamily +
           QStringLiteral(";font-size: 16px;color: #999999;background: #E5E5E5;qproperty-icon: url(") +
           kImgUnchecked + QStringLiteral(") off, url(") + kImgChecked +
           QStringLiteral(
               ") on;}QPushButton::checked{color: #216AE9;background: transparent;"
               "border: 1px solid #216AE9;}");
}

}  // namespace

ReportSetupRows::ReportSetupRows(QWidget* form) : form_(form), chain_(new ReportDocumentChain(this))
{
    BuildFileRow();
    BuildDescriptionRow();
    BuildOptionsRow();
    connect(chain_, &ReportDocumentChain::DocumentReady, this, &ReportSetupRows::OnDocumentReady);
    connect(chain_, &ReportDocumentChain::Failed, this, &ReportSetupRows::OnChainFailed);
    connect(chain_, &ReportDocumentChain::PostFailed, this, [this]() { SetLocked(false); });
}

ReportSetupRows::~ReportSetupRows()
{
    // The card is outside every parent while it stands in the file row.
    delete file_process_form_;
}

void ReportSetupRows::BuildFileRow()
{
    file_row_.setFixedSize(kRowWidth, 64);
    // The label's 90 pixels and the gap of 24 leave 578 - 114 = 464 for the button, or for the
    // card that replaces it.
    file_label_.setFixedWidth(90);
    file_label_.setText(QStringLiteral("报告文件："));
    file_label_.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    file_label_.setStyleSheet(GreyLabelStyle());
    file_button_.setObjectName(QStringLiteral("select_file_button_"));
    file_button_.setFixedHeight(64);
    file_button_.setCursor(Qt::PointingHandCursor);
    // The icon at the right.
    file_button_.setLayoutDirection(Qt::RightToLeft);
    file_button_.setIcon(QIcon(kImgDown));
    file_button_.setIconSize(QSize(24, 24));
    file_button_.setText(kTextChooseFile);
    file_button_.setStyleSheet(QStringLiteral(
        "background-color:#f5f5f5;padding-left:40px;padding-right:24px;text-align:left;font-size:16px;"
        "color:#cccccc;border: 1px solid #CCCCCC;border-radius: 8px;"));
    connect(&file_button_, &QPushButton::clicked, this, &ReportSetupRows::OnSelectFilePushButtonClicked);
    file_row_layout_ = new QHBoxLayout(&file_row_);
    file_row_layout_->setContentsMargins(0, 0, 0, 0);
    file_row_layout_->setSpacing(24);
    file_row_layout_->addWidget(&file_label_);
    file_row_layout_->addWidget(&file_button_);
}

void ReportSetupRows::BuildDescriptionRow()
{
    content_setting_widget_ =
        report_form::BuildSummaryRow(&description_row_, &description_label_, QStringLiteral("报告简要："),
                                     QStringLiteral("请简要描述报告内容"));
    connect(content_setting_widget_, &ContentSettingWidget::SelectAtMemberButtonClicked, this,
            &ReportSetupRows::SelectAtMemberButtonClicked);
}

void ReportSetupRows::BuildOptionsRow()
{
    options_row_.setFixedSize(kRowWidth, 64);
    bullet_toggle_.setObjectName(QStringLiteral("bullet_toggle_"));
    bullet_toggle_.setText(QStringLiteral("弹幕"));
    tip_toggle_.setObjectName(QStringLiteral("tip_toggle_"));
    tip_toggle_.setText(QStringLiteral("赞赏"));
    auto* layout = new QHBoxLayout(&options_row_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(24);
    for (QPushButton* toggle : {&bullet_toggle_, &tip_toggle_}) {
        toggle->setFixedHeight(64);
        // setChecked does nothing on a button that is not checkable, so this comes first. Both
        // options start switched on.
        toggle->setCheckable(true);
        toggle->setChecked(true);
        toggle->setCursor(Qt::PointingHandCursor);
        toggle->setStyleSheet(ToggleStyle());
        layout->addWidget(toggle);
    }
}

// The two toggles do not count: switching one off and closing the form loses the choice without a
// question.
bool ReportSetupRows::IsUntouched(const VLReport& report) const
{
    return content_setting_widget_->text_edit()->toPlainText().isEmpty() && file_path_.isEmpty() &&
           !report.at_all && report.at_list.isEmpty();
}

bool ReportSetupRows::ConfirmDiscard(const QString& question)
{
    // The hold spans the whole question, during which the event loop keeps running. A confirmed
    // discard cancels the chain while its answer is still held; a refused one only ends the hold,
    // and the post goes on.
    chain_->HoldPostAnswer();
    const AliveGuard guard{this};
    const bool confirmed = MessageBoxForm::Ask(question);
    // Destroyed while the question was open: chain_ was a child and is gone too, so neither call
    // below may run.
    if (!guard)
        return false;
    if (confirmed)
        chain_->Cancel();
    chain_->ReleasePostAnswer();
    return confirmed;
}

void ReportSetupRows::Reset()
{
    // The chain stops first, so that no run goes on for a card about to be removed. The rest
    // returns to the state after construction; calling it with no file chosen is fine, since the
    // card is checked for null.
    chain_->Cancel();
    SetLocked(false);
    file_path_.clear();
    RemoveFileCard();
    content_setting_widget_->ClearContent();
    bullet_toggle_.setChecked(true);
    tip_toggle_.setChecked(true);
}

void ReportSetupRows::TakeMentions(VLReport& report, const QList<VLAtMemberInfo>& infos,
                                   const QList<int>& ids, bool at_all)
{
    // The report names either everyone or a list, not both. Ids 7 and 9 with at_all false give the
    // list 7, 9; with at_all true the list stays empty, though the ids still go to the text box.
    report.at_list.clear();
    report.at_all = false;
    content_setting_widget_->SetAtMemberInfoList(infos, ids, at_all);
    if (at_all)
        report.at_all = true;
    else
        report.at_list = ids.toVector();
}

// The mentions are not set here, because TakeMentions has already stored them in the report. The
// time and text are taken at each post, so a second try carries the current ones.
void ReportSetupRows::CompleteReport(VLReport& report, const VLFavoGroup& group) const
{
    report.group = group.id;
    report.author = GetCurrentUserInfo().id;
    report.timestamp = QDateTime::currentDateTime();
    report.text = content_setting_widget_->text_edit()->toPlainText();
    report.withVoice = true;
    report.accept_tip = tip_toggle_.isChecked();
    report.allowBullet = bullet_toggle_.isChecked();
}

void ReportSetupRows::Post(VLReport& report, const VLFavoGroup& group, int status)
{
    CompleteReport(report, group);
    // Locked before the chain is called, so that a PostFailed, however early, unlocks after the
    // lock and does not leave the inputs disabled.
    SetLocked(true);
    chain_->Post(report, status);
}

void ReportSetupRows::SetLocked(bool locked)
{
    // A disabled card cannot be cancelled, which keeps the document in place during the post. The
    // file button needs no lock, as it is hidden while the card stands.
    if (file_process_form_)
        file_process_form_->setEnabled(!locked);
    content_setting_widget_->setEnabled(!locked);
    bullet_toggle_.setEnabled(!locked);
    tip_toggle_.setEnabled(!locked);
}

void ReportSetupRows::OnSelectFilePushButtonClicked()
{
    // Keeps a second dialog from being opened; each path below that still has the object enables
    // the button again.
    file_button_.setEnabled(false);
    const AliveGuard guard{this};
    const QString chosen = FileDialogHelper::GetOpenFileName(form_, QStringLiteral("选择文件"),
                                                             QStringLiteral("报告文件(*.pdf)"));
    // The dialog runs an event loop in which this object may be destroyed, and then no member may
    // be used, not even to enable the button.
    if (!guard)
        return;
    if (chosen.isEmpty()) {
        file_button_.setEnabled(true);
        return;
    }
    file_path_ = chosen;
    // Opened only to tell the user at once about a file that cannot be read; the chain gets the
    // path and opens it for itself.
    QFile file(file_path_);
    if (!file.exists()) {
        MessageBoxForm::PostToast(kTextFileMissing);
    } else if (!file.open(QIODevice::ReadOnly)) {
        MessageBoxForm::PostToast(kTextFileUnreadable);
    } else {
        file.close();
        StartFileProcess();
    }
    file_button_.setEnabled(true);
}

void ReportSetupRows::StartFileProcess()
{
    // The connections are made once for each card and end when it is deleted. They stand before
    // the chain starts, so the card receives the maximum and the first steps.
    if (!file_process_form_) {
        file_process_form_ = new FileProcessForm(0);
        connect(file_process_form_, &FileProcessForm::CancelFileProcess, this,
                &ReportSetupRows::OnCancelFileProcess);
        connect(chain_, &ReportDocumentChain::ProgressMaximum, file_process_form_,
                &FileProcessForm::SetProgressMaximumValue);
        connect(chain_, &ReportDocumentChain::Progress, file_process_form_,
                &FileProcessForm::OnUpdateFileProcessProgress);
    }
    file_process_form_->finished_ = false;
    // The layout hands back the item it replaced.
    delete file_row_layout_->replaceWidget(&file_button_, file_process_form_);
    // Out of the layout the button is still a child of the row and would stay visible without
    // this.
    file_button_.hide();
    file_process_form_->show();
    file_process_form_->StartProcess();
    file_process_form_->SetFileInfo(file_path_);
    chain_->Start(file_path_);
}

void ReportSetupRows::OnDocumentReady()
{
    // The card is marked finished before the signal goes out, so whoever receives DocumentReady
    // finds it in its final state.
    if (file_process_form_) {
        file_process_form_->finished_ = true;
        file_process_form_->OnUploadSucceed();
    }
    emit DocumentReady();
}

// DocumentReady is not emitted, so a form waiting for it does not offer to post. The path and the
// card stay until OnCancelFileProcess or Reset clears them.
void ReportSetupRows::OnChainFailed(const QString& text)
{
    // The card leaves its progress; the user removes it and chooses again.
    if (file_process_form_) {
        file_process_form_->finished_ = true;
        file_process_form_->OnUploadSucceed();
    }
    MessageBoxForm::PostToast(text);
}

void ReportSetupRows::RemoveFileCard()
{
    if (!file_process_form_)
        return;
    // The button takes the card's place again, and the layout item handed back is deleted; that
    // frees the item, not the card.
    delete file_row_layout_->replaceWidget(file_process_form_, &file_button_);
    file_button_.show();
    // Deleted once its own signal has returned.
    file_process_form_->hide();
    file_process_form_->deleteLater();
    // Cleared at once, although the card lives until the event loop deletes it: the next file then
    // gets a new card, and SetLocked does not touch the old one.
    file_process_form_ = nullptr;
}

// Drops only the document: the description, mentions and toggles stay, unlike in Reset. The chain
// is cancelled before the card goes, and DocumentRemoved comes last, when the rows are ready for
// another file.
void ReportSetupRows::OnCancelFileProcess()
{
    chain_->Cancel();
    RemoveFileCard();
    file_path_.clear();
    emit DocumentRemoved();
}
