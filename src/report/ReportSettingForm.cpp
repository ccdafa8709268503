/*
 * Forms the page on which a live voice report is set up, and starts the report once it is posted.
 * ReportSetupRows holds the inputs and the document chain, while this class adds the title, the
 * begin and close buttons and the report being composed. DocumentReady enables the begin button, a
 * click sends the report through the rows to the chain, and Posted or PostFailed brings the answer
 * back. On Posted the document must be handed over before the reset, since the reset cancels the
 * chain.
 */
#include "ReportSettingForm.h"

#include "ReportDocumentChain.h"
#include "activities/ContentSettingWidget.h"
#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"
#include "common/constants/StyleSheets.h"
#include "report/ReportFormRows.h"
#include "session/CurrentUserInfo.h"
#include "upload/FileProcessForm.h"
#include "widgets/FileDialogHelper.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/StyledBackground.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const QString kTextTitle = QStringLiteral("语音报告");
const QString kTextPostFailed = QStringLiteral("发布失败，请检查网络后重试！");
const QString kTextAskCancel = QStringLiteral("取消发布？（已编辑的内容将不会保存）");
using report_form::kRowWidth;

}  // namespace

ReportSettingForm::ReportSettingForm(QWidget* parent)
    : QWidget(parent), rows_(std::make_unique<ReportSetupRows>(this))
{
    setObjectName(QStringLiteral("ReportSettingForm"));
    // The id selector keeps the white background and round corners off the child widgets.
    setStyleSheet(QStringLiteral("#ReportSettingForm{background: #FFFFFF;border-radius: 8px;}"));

    BuildTitleBar();

    begin_button_.setObjectName(QStringLiteral("begin_live_button_"));
    begin_button_.setFixedSize(kRowWidth, 72);
    begin_button_.setFocusPolicy(Qt::NoFocus);
    begin_button_.setCursor(Qt::PointingHandCursor);
    begin_button_.setText(QStringLiteral("开始报告"));
    begin_button_.setStyleSheet(kPrimaryButtonStyle);
    begin_button_.setEnabled(false);
    connect(&begin_button_, &QPushButton::clicked, this, &ReportSettingForm::OnBeginLivePushButtonClicked);

    main_layout_ = new QVBoxLayout(this);
    main_layout_->setContentsMargins(104, 48, 104, 96);
    main_layout_->setSpacing(24);
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;
    main_layout_->addWidget(&title_bar_, 0, centred);
    main_layout_->addSpacing(24);
    main_layout_->addWidget(rows_->file_row(), 0, centred);
    main_layout_->addWidget(rows_->description_row(), 0, centred);
    main_layout_->addWidget(rows_->options_row(), 0, centred);
    main_layout_->addSpacing(24);
    main_layout_->addWidget(&begin_button_, 0, centred);

    // The button is the context object, so this connection ends with it; it is declared after
    // rows_ and therefore destroyed first.
    connect(rows_.get(), &ReportSetupRows::DocumentReady, &begin_button_,
            [this]() { begin_button_.setEnabled(true); });
    connect(rows_.get(), &ReportSetupRows::DocumentRemoved, &begin_button_,
            [this]() { begin_button_.setEnabled(false); });
    connect(rows_.get(), &ReportSetupRows::SelectAtMemberButtonClicked, this,
            &ReportSettingForm::OnSelectAtMemberButtonClicked);
    connect(chain(), &ReportDocumentChain::Posted, this, &ReportSettingForm::OnPosted);
    // The rows unlock their own inputs on the same signal, so the user can change the text and try
    // again with the same document.
    connect(chain(), &ReportDocumentChain::PostFailed, this, [this]() {
        begin_button_.setEnabled(true);
        MessageBoxForm::PostToast(kTextPostFailed);
    });
}

ReportSettingForm::~ReportSettingForm() = default;

void ReportSettingForm::BuildTitleBar()
{
    title_bar_.setFixedSize(kRowWidth, 29);
    title_label_.setObjectName(QStringLiteral("report_title_label_"));
    title_label_.setAlignment(Qt::AlignCenter);
    title_label_.setMaximumWidth(484);
    title_label_.setTextFormat(Qt::PlainText);
    title_label_.setText(kTextTitle);
    title_label_.setStyleSheet(QStringLiteral("font-family: ") + kUiFontFamily +
                               QStringLiteral(";font-size: 22px;color: #333333;"));
    close_button_.setObjectName(QStringLiteral("report_close_button_"));
    close_button_.setFixedSize(24, 24);
    close_button_.setCursor(Qt::PointingHandCursor);
    close_button_.setFocusPolicy(Qt::NoFocus);
    close_button_.setIcon(QIcon(kImgClose));
    // The icon size here and the left spacing below are read from the button, so its fixed size
    // has to be set before them.
    close_button_.setIconSize(close_button_.size());
    close_button_.setStyleSheet(QStringLiteral("border: 0px;"));
    connect(&close_button_, &QPushButton::clicked, this, &ReportSettingForm::OnCancelPostPushButtonClicked);
    auto* layout = new QHBoxLayout(&title_bar_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // An empty 24 pixels balance the close button and keep the title centred. 578 - 48 leaves 530,
    // enough for the title's limit of 484.
    layout->addSpacing(close_button_.width());
    layout->addStretch();
    layout->addWidget(&title_label_);
    layout->addStretch();
    layout->addWidget(&close_button_);
}

void ReportSettingForm::SetCurrentGroup(const VLFavoGroup& group)
{
    current_group_ = group;
    // Polishing applies the 22-pixel style sheet font now; a label not yet shown could otherwise
    // be measured in another font and the name cut at the wrong place.
    title_label_.ensurePolished();
    title_label_.setText(
        title_label_.fontMetrics().elidedText(group.name, Qt::ElideRight, title_label_.maximumWidth()));
}

void ReportSettingForm::SetAtMemberInfoList(QList<VLAtMemberInfo> infos, QList<int> ids, bool at_all)
{
    rows_->TakeMentions(report_, infos, ids, at_all);
}

void ReportSettingForm::OnSelectAtMemberButtonClicked()
{
    qCDebug(lcReport) << "OnSelectAtMemberButtonClicked";
    emit SignalForwarder::instance()->SelectAtMember(this, current_group_.id, report_.at_list,
                                                     report_.at_all);
}

void ReportSettingForm::OnBeginLivePushButtonClicked()
{
    // Blocks a second click while the post is under way; PostFailed enables the button again.
    begin_button_.setEnabled(false);
    rows_->Post(report_, current_group_, 1);
}

void ReportSettingForm::OnPosted(VLReport report)
{
    // The document and its slides go to the voice report form first: it
    // shows them as soon as the report begins.
    emit SetImageDirPath(chain()->ImageFolder());
    std::unique_ptr<PdfEntity> pdf = chain()->TakePdfEntity();
    // release gives up ownership: from here on this form no longer frees the document.
    emit SetPdfEntity(pdf.release());
    emit BulletsAllowed(report.allowBullet);
    emit SignalForwarder::instance()->ReportBegin(report, current_group_);
    ResetForm();
    ResetReport();
}

void ReportSettingForm::ResetForm()
{
    rows_->Reset();
    // Reset takes the file card away without emitting DocumentRemoved, so the button has to be
    // disabled here.
    begin_button_.setEnabled(false);
}

void ReportSettingForm::ResetReport()
{
    report_ = VLReport();
}

// The question is asked only when something was entered. ConfirmDiscard also returns false when
// the rows were destroyed while it stood open, so the early return must not touch a member.
void ReportSettingForm::OnCancelPostPushButtonClicked()
{
    // A confirmed cancel ends the post under way: the report does not begin.
    if (!rows_->IsUntouched(report_) && !rows_->ConfirmDiscard(kTextAskCancel))
        return;
    ResetForm();
    ResetReport();
    emit CancelPostReport();
}

void ReportSettingForm::paintEvent(QPaintEvent*)
{
    // A QWidget subclass does not draw its style sheet background by itself.
    PaintStyledBackground(this);
}
