/*
 * Collects a document, a description and options for a report, then posts it or throws it away.
 * ReportSetupRows owns the input rows and the document chain, while this form keeps the report and
 * the group that are handed to them. The confirm button follows the chain: a ready document
 * enables it, while removal, a post under way or a reset disables it. A successful post and a
 * confirmed departure both empty the form before the owner is told by a signal, so the page is
 * blank when it is next opened.
 */
#include "CreatePrepostActivityForm.h"

#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "common/constants/ResourcePaths.h"
#include "common/constants/StyleSheets.h"
#include "report/ReportDocumentChain.h"
#include "report/ReportFormRows.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/PanelTitleBar.h"
#include "widgets/StyledBackground.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kTextTitle = QStringLiteral("添加预发布");
const QString kTextPosted = QStringLiteral("预发布成功，请在预发布列表中查看");
const QString kTextPostFailed = QStringLiteral("预发布失败，请检查网络后重试");
const QString kTextAskReturn = QStringLiteral("返回预发布列表？（已编辑的内容将不会保存）");
const QString kTextAskClose = QStringLiteral("取消预发布？（已编辑的内容将不会保存）");
using report_form::kRowWidth;

// The same image is set for the normal, hover and pressed states, so the button looks alike in all
// three.
QString ReturnButtonStyle()
{
    const QString image = QStringLiteral("image:url(") + kImgBlueReturn + QStringLiteral(");");
    return QStringLiteral("QPushButton{border:0px;") + image + QStringLiteral("}QPushButton::hover{") +
           image + QStringLiteral("}QPushButton::pressed{") + image + QStringLiteral("}");
}

}  // namespace

CreatePrepostActivityForm::CreatePrepostActivityForm(QWidget* parent)
    : QWidget(parent), rows_(std::make_unique<ReportSetupRows>(this))
{
    setObjectName(QStringLiteral("CreatePrepostActivityForm"));
    setStyleSheet(QStringLiteral("#CreatePrepostActivityForm{background: #FFFFFF;border-radius: 8px;}"));

    header_ = new PanelTitleBar(kTextTitle, this);
    header_->setFixedSize(kRowWidth, 40);
    return_button_.setObjectName(QStringLiteral("return_button_"));
    return_button_.setFixedSize(40, 40);
    return_button_.setCursor(Qt::PointingHandCursor);
    return_button_.setFocusPolicy(Qt::NoFocus);
    return_button_.setStyleSheet(ReturnButtonStyle());
    // The return button takes the place of the space that balances the
    // close button.
    delete header_->row_layout()->takeAt(0);
    // The layout makes the button a child of the header although it is a member here. That is
    // sound because members are destroyed before the base class deletes its children, and a
    // destroyed button takes itself off its parent. The slot at index 0 must be freed first, or
    // the title would shift.
    header_->row_layout()->insertWidget(0, &return_button_);

    confirm_button_.setObjectName(QStringLiteral("confirm_prepost_button_"));
    confirm_button_.setFixedSize(kRowWidth, 72);
    confirm_button_.setFocusPolicy(Qt::NoFocus);
    confirm_button_.setCursor(Qt::PointingHandCursor);
    confirm_button_.setText(QStringLiteral("预发布"));
    confirm_button_.setStyleSheet(kPrimaryButtonStyle);
    confirm_button_.setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(104, 48, 104, 96);
    layout->setSpacing(24);
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;
    layout->addWidget(header_, 0, Qt::AlignTop);
    layout->addSpacing(24);
    layout->addWidget(rows_->file_row(), 0, centred);
    layout->addWidget(rows_->description_row(), 0, centred);
    layout->addWidget(rows_->options_row(), 0, centred);
    layout->addSpacing(24);
    layout->addWidget(&confirm_button_, 0, centred);

    connect(&return_button_, &QPushButton::clicked, this, &CreatePrepostActivityForm::OnReturnFormButton);
    connect(header_->close_button(), &QPushButton::clicked, this,
            &CreatePrepostActivityForm::OnCloseFormButtonClicked);
    connect(&confirm_button_, &QPushButton::clicked, this,
            &CreatePrepostActivityForm::OnConfirmPrepostButtonClicked);
    connect(rows_.get(), &ReportSetupRows::SelectAtMemberButtonClicked, this,
            &CreatePrepostActivityForm::OnSelectAtMemberButtonClicked);
    // The button is the context object of both lambdas. It is declared after rows_ and so
    // destroyed before it, which cuts these connections before the rows go.
    connect(rows_.get(), &ReportSetupRows::DocumentReady, &confirm_button_,
            [this]() { confirm_button_.setEnabled(true); });
    connect(rows_.get(), &ReportSetupRows::DocumentRemoved, &confirm_button_,
            [this]() { confirm_button_.setEnabled(false); });
    connect(chain(), &ReportDocumentChain::Posted, this, &CreatePrepostActivityForm::OnPosted);
    // The entered content is kept after a failure, so enabling the button again is enough for
    // another try with the same report.
    connect(chain(), &ReportDocumentChain::PostFailed, this, [this]() {
        confirm_button_.setEnabled(true);
        MessageBoxForm::PostToast(kTextPostFailed);
    });
}

CreatePrepostActivityForm::~CreatePrepostActivityForm() = default;

QPushButton* CreatePrepostActivityForm::close_button() const
{
    return header_->close_button();
}

void CreatePrepostActivityForm::SetCurrentGroup(const VLFavoGroup& group)
{
    current_group_ = group;
}

void CreatePrepostActivityForm::SetAtMemberInfoList(QList<VLAtMemberInfo> infos, QList<int> ids, bool at_all)
{
    rows_->TakeMentions(report_, infos, ids, at_all);
}

// Passes this form as the taker together with the mentions chosen so far, so a selection can start
// from them. SetAtMemberInfoList is the taker's way in for the result.
void CreatePrepostActivityForm::OnSelectAtMemberButtonClicked()
{
    qCDebug(lcReport) << "OnSelectAtMemberButtonClicked";
    emit SignalForwarder::instance()->SelectAtMember(this, current_group_.id, report_.at_list,
                                                     report_.at_all);
}

void CreatePrepostActivityForm::OnConfirmPrepostButtonClicked()
{
    // Disabled before the post starts, so a second click cannot post the same report twice. A
    // failure enables it again; success leaves it disabled through ResetForm.
    confirm_button_.setEnabled(false);
    rows_->Post(report_, current_group_, 0);
}

void CreatePrepostActivityForm::OnPosted()
{
    ResetForm();
    ResetReport();
    emit ConfirmPrepost();
    MessageBoxForm::PostToast(kTextPosted);
}

// The question is asked just when something was entered: an untouched form skips it and is left at
// once. A declined question returns before the resets, so the input stays as it was and the
// callers emit nothing.
bool CreatePrepostActivityForm::Leave(const QString& question)
{
    // A confirmed question ends the post under way: its answer is dropped.
    if (!rows_->IsUntouched(report_) && !rows_->ConfirmDiscard(question))
        return false;
    // A running run stops at its next check; its files stay its own.
    ResetForm();
    ResetReport();
    return true;
}

void CreatePrepostActivityForm::OnReturnFormButton()
{
    qCDebug(lcReport) << "CreatePrepostActivityForm::OnReturnFormButton";
    if (Leave(kTextAskReturn))
        emit ReturnForm();
}

void CreatePrepostActivityForm::OnCloseFormButtonClicked()
{
    if (Leave(kTextAskClose))
        emit CancelPrepostReport();
}

void CreatePrepostActivityForm::ResetForm()
{
    rows_->Reset();
    // Set here directly, so the button's state does not depend on the rows announcing the removal
    // of a document.
    confirm_button_.setEnabled(false);
}

// Clears the report but not current_group_, so the next report is still meant for the same group.
void CreatePrepostActivityForm::ResetReport()
{
    report_ = VLReport();
}

void CreatePrepostActivityForm::paintEvent(QPaintEvent*)
{
    PaintStyledBackground(this);
}
