#pragma once

#include "model/VLFavo.h"
#include "model/VLReport.h"
#include "report/ReportSetupRows.h"
#include "widgets/AtMemberInfoListTaker.h"

#include <QPushButton>
#include <QWidget>

#include <memory>

class ContentSettingWidget;
class FileProcessForm;
class PanelTitleBar;
class ReportDocumentChain;

// The composer page of the pre-posted overlay: the presenter prepares a
// voice report ahead of time. The document chain turns the chosen PDF into
// slides and uploads its pages, and "预发布" posts the report with the status
// 0 (not live); it is then started later from the pre-posted list.
class CreatePrepostActivityForm : public QWidget, public AtMemberInfoListTaker {
    Q_OBJECT

public:
    explicit CreatePrepostActivityForm(QWidget* parent = nullptr);
    ~CreatePrepostActivityForm() override;

    void SetCurrentGroup(const VLFavoGroup& group);
    void SetAtMemberInfoList(QList<VLAtMemberInfo> infos, QList<int> ids, bool at_all) override;

    QPushButton* confirm_button() { return &confirm_button_; }
    QPushButton* return_button() { return &return_button_; }
    QPushButton* close_button() const;
    QPushButton* file_button() { return rows_->file_button(); }
    QPushButton* bullet_toggle() { return rows_->bullet_toggle(); }
    QPushButton* tip_toggle() { return rows_->tip_toggle(); }
    ContentSettingWidget* content_setting_widget() const { return rows_->content_setting_widget(); }
    FileProcessForm* file_process_form() const { return rows_->file_process_form(); }
    ReportDocumentChain* chain() const { return rows_->chain(); }
    const VLReport& report() const { return report_; }

signals:
    void ReturnForm();
    void CancelPrepostReport();
    void ConfirmPrepost();

public slots:
    void OnReturnFormButton();
    void OnCloseFormButtonClicked();
    void OnConfirmPrepostButtonClicked();
    void OnSelectAtMemberButtonClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Leaves the form with the question when something was entered; true
    // when it is left (emptied).
    bool Leave(const QString& question);
    void OnPosted();
    void ResetForm();
    void ResetReport();

    QPushButton return_button_;
    PanelTitleBar* header_ = nullptr;
    std::unique_ptr<ReportSetupRows> rows_;
    QPushButton confirm_button_;
    VLReport report_;
    VLFavoGroup current_group_;
};
