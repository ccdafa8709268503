#pragma once

#include "model/VLFavo.h"
#include "model/VLReport.h"
#include "widgets/AtMemberInfoListTaker.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <memory>

class ContentSettingWidget;
class FileProcessForm;
class PdfEntity;
class QHBoxLayout;
class QVBoxLayout;
class ReportDocumentChain;

// The set-up page of a live voice report: the presenter picks a PDF, writes
// a short description, may mention members, allows bullets and tips, and
// starts the report. Behind it the document chain turns the PDF into slides
// and uploads them; "开始报告" is enabled once it is done, and the posted
// report begins through SignalForwarder::ReportBegin.
class ReportSettingForm : public QWidget, public AtMemberInfoListTaker {
    Q_OBJECT

public:
    explicit ReportSettingForm(QWidget* parent = nullptr);
    ~ReportSettingForm() override;

    void SetCurrentGroup(const VLFavoGroup& group);
    void SetAtMemberInfoList(QList<VLAtMemberInfo> infos, QList<int> ids, bool at_all) override;

    QPushButton* begin_button() { return &begin_button_; }
    QPushButton* file_button() { return &file_button_; }
    QPushButton* bullet_toggle() { return &bullet_toggle_; }
    QPushButton* tip_toggle() { return &tip_toggle_; }
    QLabel* title_label() { return &title_label_; }
    ContentSettingWidget* content_setting_widget() const { return content_setting_widget_; }
    FileProcessForm* file_process_form() const { return file_process_form_; }
    ReportDocumentChain* chain() const { return chain_; }
    const VLReport& report() const { return report_; }

signals:
    void CancelPostReport();
    // Hands the opened document over, with its page folder, right before the
    // report begins: from then on the voice report form owns it.
    void SetPdfEntity(PdfEntity* pdf_entity);
    void SetImageDirPath(QString image_dir_path);
    // The allow-bullet choice of the report that begins.
    void BulletsAllowed(bool allowed);

public slots:
    void OnCancelPostPushButtonClicked();
    void OnSelectFilePushButtonClicked();
    void OnBeginLivePushButtonClicked();
    void OnCancelFileProcess();
    void OnSelectAtMemberButtonClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildTitleBar();
    void BuildFileRow();
    void BuildDescriptionRow();
    void BuildOptionsRow();
    void StartFileProcess();
    void RemoveFileCard();
    void OnDocumentReady();
    void OnChainFailed(const QString& text);
    void OnPosted(VLReport report);
    void ResetForm();
    void ResetReport();

    QWidget title_bar_;
    QLabel title_label_;
    QPushButton close_button_;
    QWidget file_row_;
    QHBoxLayout* file_row_layout_ = nullptr;
    QLabel file_label_;
    QPushButton file_button_;
    FileProcessForm* file_process_form_ = nullptr;
    QWidget description_row_;
    QLabel description_label_;
    ContentSettingWidget* content_setting_widget_ = nullptr;
    QWidget options_row_;
    QPushButton bullet_toggle_;
    QPushButton tip_toggle_;
    QVBoxLayout* main_layout_ = nullptr;
    QPushButton begin_button_;
    QString file_path_;
    ReportDocumentChain* chain_ = nullptr;
    VLReport report_;
    VLFavoGroup current_group_;
};
