#pragma once

#include "ReportSetupRows.h"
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
    QPushButton* file_button() { return rows_->file_button(); }
    QPushButton* bullet_toggle() { return rows_->bullet_toggle(); }
    QPushButton* tip_toggle() { return rows_->tip_toggle(); }
    QLabel* title_label() { return &title_label_; }
    ContentSettingWidget* content_setting_widget() const { return rows_->content_setting_widget(); }
    FileProcessForm* file_process_form() const { return rows_->file_process_form(); }
    ReportDocumentChain* chain() const { return rows_->chain(); }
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
    void OnBeginLivePushButtonClicked();
    void OnSelectAtMemberButtonClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildTitleBar();
    void OnPosted(VLReport report);
    void ResetForm();
    void ResetReport();

    QWidget title_bar_;
    QLabel title_label_;
    QPushButton close_button_;
    std::unique_ptr<ReportSetupRows> rows_;
    QVBoxLayout* main_layout_ = nullptr;
    QPushButton begin_button_;
    VLReport report_;
    VLFavoGroup current_group_;
};
