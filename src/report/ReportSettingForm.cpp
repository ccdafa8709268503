#include "ReportSettingForm.h"

#include "ReportDocumentChain.h"
#include "activities/ContentSettingWidget.h"
#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"
#include "common/constants/StyleSheets.h"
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
const QString kTextChooseFile = QStringLiteral("请选择文件 ( PDF )");
const QString kTextFileMissing = QStringLiteral("文件不存在，请重新选择");
const QString kTextFileUnreadable = QStringLiteral("无法打开文件，请重新选择");
const QString kTextPostFailed = QStringLiteral("发布失败，请检查网络后重试！");
const QString kTextAskCancel = QStringLiteral("取消发布？（已编辑的内容将不会保存）");
const int kRowWidth = 578;

QString GreyLabelStyle()
{
    return QStringLiteral("font-family: ") + kUiFontFamily +
           QStringLiteral(";font-size: 18px;color: #999999;");
}

QString ToggleStyle()
{
    return QStringLiteral("QPushButton{border-radius: 8px;font-family: ") + kUiFontFamily +
           QStringLiteral(";font-size: 16px;color: #999999;background: #E5E5E5;qproperty-icon: url(") +
           kImgUnchecked + QStringLiteral(") off, url(") + kImgChecked +
           QStringLiteral(
               ") on;}QPushButton::checked{color: #216AE9;background: transparent;"
               "border: 1px solid #216AE9;}");
}

}  // namespace

ReportSettingForm::ReportSettingForm(QWidget* parent) : QWidget(parent), chain_(new ReportDocumentChain(this))
{
    setObjectName(QStringLiteral("ReportSettingForm"));
    setStyleSheet(QStringLiteral("#ReportSettingForm{background: #FFFFFF;border-radius: 8px;}"));

    BuildTitleBar();
    BuildFileRow();
    BuildDescriptionRow();
    BuildOptionsRow();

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
    main_layout_->addWidget(&file_row_, 0, centred);
    main_layout_->addWidget(&description_row_, 0, centred);
    main_layout_->addWidget(&options_row_, 0, centred);
    main_layout_->addSpacing(24);
    main_layout_->addWidget(&begin_button_, 0, centred);

    connect(chain_, &ReportDocumentChain::DocumentReady, this, &ReportSettingForm::OnDocumentReady);
    connect(chain_, &ReportDocumentChain::Failed, this, &ReportSettingForm::OnChainFailed);
    connect(chain_, &ReportDocumentChain::Posted, this, &ReportSettingForm::OnPosted);
    connect(chain_, &ReportDocumentChain::PostFailed, this, [this]() {
        MessageBoxForm::ShowToast(kTextPostFailed);
        begin_button_.setEnabled(true);
    });
}

ReportSettingForm::~ReportSettingForm()
{
    // The card is outside every parent while it stands in the file row.
    delete file_process_form_;
}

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
    close_button_.setIconSize(close_button_.size());
    close_button_.setStyleSheet(QStringLiteral("border: 0px;"));
    connect(&close_button_, &QPushButton::clicked, this, &ReportSettingForm::OnCancelPostPushButtonClicked);
    auto* layout = new QHBoxLayout(&title_bar_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(close_button_.width());
    layout->addStretch();
    layout->addWidget(&title_label_);
    layout->addStretch();
    layout->addWidget(&close_button_);
}

void ReportSettingForm::BuildFileRow()
{
    file_row_.setFixedSize(kRowWidth, 64);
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
    connect(&file_button_, &QPushButton::clicked, this, &ReportSettingForm::OnSelectFilePushButtonClicked);
    file_row_layout_ = new QHBoxLayout(&file_row_);
    file_row_layout_->setContentsMargins(0, 0, 0, 0);
    file_row_layout_->setSpacing(24);
    file_row_layout_->addWidget(&file_label_);
    file_row_layout_->addWidget(&file_button_);
}

void ReportSettingForm::BuildDescriptionRow()
{
    description_row_.setFixedSize(kRowWidth, 152);
    description_label_.setFixedSize(90, 64);
    description_label_.setText(QStringLiteral("报告简要："));
    description_label_.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    description_label_.setStyleSheet(GreyLabelStyle());
    content_setting_widget_ = new ContentSettingWidget(0);
    content_setting_widget_->setFixedHeight(152);
    content_setting_widget_->text_edit()->setPlaceholderText(QStringLiteral("请简要描述报告内容"));
    connect(content_setting_widget_, &ContentSettingWidget::SelectAtMemberButtonClicked, this,
            &ReportSettingForm::OnSelectAtMemberButtonClicked);
    auto* layout = new QHBoxLayout(&description_row_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(24);
    layout->addWidget(&description_label_, 0, Qt::AlignTop);
    layout->addWidget(content_setting_widget_);
}

void ReportSettingForm::BuildOptionsRow()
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
        toggle->setCheckable(true);
        toggle->setChecked(true);
        toggle->setCursor(Qt::PointingHandCursor);
        toggle->setStyleSheet(ToggleStyle());
        layout->addWidget(toggle);
    }
}

void ReportSettingForm::SetCurrentGroup(const VLFavoGroup& group)
{
    current_group_ = group;
    title_label_.ensurePolished();
    title_label_.setText(
        title_label_.fontMetrics().elidedText(group.name, Qt::ElideRight, title_label_.maximumWidth()));
}

void ReportSettingForm::SetAtMemberInfoList(QList<VLAtMemberInfo> infos, QList<int> ids, bool at_all)
{
    report_.at_list.clear();
    report_.at_all = false;
    content_setting_widget_->SetAtMemberInfoList(infos, ids, at_all);
    if (at_all)
        report_.at_all = true;
    else
        report_.at_list = ids.toVector();
}

void ReportSettingForm::OnSelectFilePushButtonClicked()
{
    file_button_.setEnabled(false);
    const QString chosen = FileDialogHelper::GetOpenFileName(
        this, QStringLiteral("选择文件"), QDir::homePath(), QStringLiteral("报告文件(*.pdf)"));
    if (chosen.isEmpty()) {
        file_button_.setEnabled(true);
        return;
    }
    file_path_ = chosen;
    QFile file(file_path_);
    if (!file.exists()) {
        MessageBoxForm::ShowToast(kTextFileMissing);
    } else if (!file.open(QIODevice::ReadOnly)) {
        MessageBoxForm::ShowToast(kTextFileUnreadable);
    } else {
        file.close();
        StartFileProcess();
    }
    file_button_.setEnabled(true);
}

void ReportSettingForm::StartFileProcess()
{
    if (!file_process_form_) {
        file_process_form_ = new FileProcessForm(0);
        connect(file_process_form_, &FileProcessForm::CancelFileProcess, this,
                &ReportSettingForm::OnCancelFileProcess);
        connect(chain_, &ReportDocumentChain::ProgressMaximum, file_process_form_,
                &FileProcessForm::SetProgressMaximumValue);
        connect(chain_, &ReportDocumentChain::Progress, file_process_form_,
                &FileProcessForm::OnUpdateFileProcessProgress);
    }
    file_process_form_->finished_ = false;
    file_row_layout_->replaceWidget(&file_button_, file_process_form_);
    file_button_.hide();
    file_process_form_->show();
    file_process_form_->StartProcess();
    file_process_form_->SetFileInfo(file_path_);
    chain_->Start(file_path_);
}

void ReportSettingForm::OnDocumentReady()
{
    if (file_process_form_) {
        file_process_form_->finished_ = true;
        file_process_form_->OnUploadSucceed();
    }
    begin_button_.setEnabled(true);
}

void ReportSettingForm::OnChainFailed(const QString& text)
{
    // The card leaves its progress; the user removes it and chooses again.
    if (file_process_form_) {
        file_process_form_->finished_ = true;
        file_process_form_->OnUploadSucceed();
    }
    MessageBoxForm::ShowToast(text);
}

void ReportSettingForm::RemoveFileCard()
{
    if (!file_process_form_)
        return;
    file_row_layout_->replaceWidget(file_process_form_, &file_button_);
    file_button_.show();
    // Deleted once its own signal has returned.
    file_process_form_->hide();
    file_process_form_->deleteLater();
    file_process_form_ = nullptr;
}

void ReportSettingForm::OnCancelFileProcess()
{
    chain_->Cancel();
    RemoveFileCard();
    file_path_.clear();
    begin_button_.setEnabled(false);
}

void ReportSettingForm::OnSelectAtMemberButtonClicked()
{
    qCDebug(lcReport) << "OnSelectAtMemberButtonClicked";
    emit SignalForwarder::instance()->SelectAtMember(this, current_group_.id, report_.at_list,
                                                     report_.at_all);
}

void ReportSettingForm::OnBeginLivePushButtonClicked()
{
    begin_button_.setEnabled(false);
    const VLUserInfo user = GetCurrentUserInfo();
    report_.group = current_group_.id;
    report_.author = user.id;
    report_.timestamp = QDateTime::currentDateTime();
    report_.text = content_setting_widget_->text_edit()->toPlainText();
    report_.withVoice = true;
    report_.accept_tip = tip_toggle_.isChecked();
    report_.allowBullet = bullet_toggle_.isChecked();
    chain_->Post(report_, 1);
}

void ReportSettingForm::OnPosted(VLReport report)
{
    // The document and its slides go to the voice report form first: it
    // shows them as soon as the report begins.
    emit SetImageDirPath(chain_->ImageFolder());
    std::unique_ptr<PdfEntity> pdf = chain_->TakePdfEntity();
    emit SetPdfEntity(pdf.release());
    emit BulletsAllowed(report.allowBullet);
    emit SignalForwarder::instance()->ReportBegin(report, current_group_);
    chain_->Cancel();
    ResetForm();
    ResetReport();
}

void ReportSettingForm::ResetForm()
{
    file_path_.clear();
    RemoveFileCard();
    content_setting_widget_->ClearContent();
    bullet_toggle_.setChecked(true);
    tip_toggle_.setChecked(true);
    begin_button_.setEnabled(false);
}

void ReportSettingForm::ResetReport()
{
    report_ = VLReport();
}

void ReportSettingForm::OnCancelPostPushButtonClicked()
{
    if (content_setting_widget_->text_edit()->toPlainText().isEmpty() && file_path_.isEmpty()) {
        ResetForm();
        emit CancelPostReport();
        return;
    }
    if (!MessageBoxForm::Ask(kTextAskCancel))
        return;
    chain_->Cancel();
    ResetForm();
    ResetReport();
    emit CancelPostReport();
}

void ReportSettingForm::paintEvent(QPaintEvent*)
{
    PaintStyledBackground(this);
}
