#pragma once

#include "model/VLAtMemberInfo.h"
#include "model/VLFavo.h"
#include "model/VLReport.h"

#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <QWidget>

class ContentSettingWidget;
class FileProcessForm;
class QHBoxLayout;
class ReportDocumentChain;

// The rows that the forms setting up a report share (live now, or
// pre-posted for later): the document row, whose file card stands in for the
// select button while the document chain turns the chosen PDF into uploaded
// slides; the summary with its mention button; and the bullet and tip
// toggles. The form lays the rows out and keeps its own title and button.
//
// A member of its form, not a Qt child: the rows are laid into the form and
// leave it before the form's own widgets go.
class ReportSetupRows : public QObject {
    Q_OBJECT

public:
    // `form` is the file picker's parent.
    explicit ReportSetupRows(QWidget* form);
    ~ReportSetupRows() override;

    QWidget* file_row() { return &file_row_; }
    QWidget* description_row() { return &description_row_; }
    QWidget* options_row() { return &options_row_; }
    QPushButton* file_button() { return &file_button_; }
    QPushButton* bullet_toggle() { return &bullet_toggle_; }
    QPushButton* tip_toggle() { return &tip_toggle_; }
    ContentSettingWidget* content_setting_widget() const { return content_setting_widget_; }
    FileProcessForm* file_process_form() const { return file_process_form_; }
    ReportDocumentChain* chain() const { return chain_; }
    QString file_path() const { return file_path_; }

    // Neither a summary written, nor a file chosen, nor a member mentioned
    // in the report.
    bool IsUntouched(const VLReport& report) const;
    // Asks whether to drop what was entered; true when the user confirmed,
    // which ends the run and so its post. A post answered while the question
    // is open waits for the answer: declined, it goes on. False also when
    // the form went meanwhile.
    bool ConfirmDiscard(const QString& question);
    // Empties the rows: no file (its run, if any, stops, with its post), no
    // summary, both toggles on, nothing locked.
    void Reset();
    // The member picker's answer, shown on the mention button and kept in
    // the report.
    void TakeMentions(VLReport& report, const QList<VLAtMemberInfo>& infos, const QList<int>& ids,
                      bool at_all);
    // Completes the report with what the rows say (the circle, the user as
    // author, now, the summary, voice on, the two toggles) and posts it with
    // the status; the rows stay locked until the post fails or they are reset.
    void Post(VLReport& report, const VLFavoGroup& group, int status);

signals:
    // The document's slides are made and uploaded: the report may be posted.
    void DocumentReady();
    // The user removed the document.
    void DocumentRemoved();
    void SelectAtMemberButtonClicked();

public slots:
    void OnSelectFilePushButtonClicked();
    void OnCancelFileProcess();

private:
    void BuildFileRow();
    void BuildDescriptionRow();
    void BuildOptionsRow();
    void StartFileProcess();
    void RemoveFileCard();
    void OnDocumentReady();
    void OnChainFailed(const QString& text);
    void CompleteReport(VLReport& report, const VLFavoGroup& group) const;
    // Locks what the post was made of: the file card, the summary with its
    // mention button and the toggles.
    void SetLocked(bool locked);

    QWidget* form_;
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
    QString file_path_;
    ReportDocumentChain* chain_ = nullptr;
};
