#pragma once

#include "LiveAudioPush.h"
#include "media/LiveFullScreenForm.h"
#include "media/LiveFullScreenHost.h"
#include "media/PdfEntity.h"
#include "model/VLBullet.h"
#include "model/VLFavo.h"
#include "model/VLReport.h"

#include <QPixmap>
#include <QPointer>
#include <QStackedWidget>
#include <QString>
#include <QVector>

#include <memory>

class ReportControlForm;
class ReportSettingForm;

// The overlay page in which a presenter gives a live voice report over the
// pages of a PDF: page 0 holds the report setting form on a dimmed
// background, page 1 the report control panel while the report is live.
//
// A report begins through the signal hub, from either of two entry points:
// - ReportBegin: a report just set up by the setting form, which has handed
//   over the opened document (SetPdfEntity) and its page folder
//   (SetImageDirPath) right before;
// - PrepostReportBegin: a report prepared in advance and already switched
//   live on the server; its pages are read from the page folder of its
//   document's checksum (ReportDocumentChain::PageFolderOf) and its page
//   count is the report's, no document is opened.
// At begin the form tells the classroom server that the report is live,
// shows page 0 on the panel and mirrors it full screen on every other screen,
// starts the voice push for a report with voice and records the report in
// FfmpegAccessHelper, so that the main window and the crash handler can end
// it. It returns to the setting page on ReportEnd, which the panel announces
// once the server has agreed to end the report.
class VoiceReportForm : public QStackedWidget, public LiveFullScreenHost {
    Q_OBJECT

public:
    explicit VoiceReportForm(QWidget* parent = nullptr);
    ~VoiceReportForm() override;

    void SetCurrentGroup(const VLFavoGroup& group);

    // The presenter's full-screen view of the current page, with bullets and
    // the audience count; one at a time.
    void ShowLiveFullScreenForm();

    // LiveFullScreenHost
    void ShowNextPage() override;
    void ShowPreviousPage() override;
    void CloseLiveFullScreenForm() override;
    bool IsShowingBullets() const override { return show_bullet_; }
    void SetShowingBullets(bool show) override { show_bullet_ = show; }
    void ConnectFullScreenUserCount(LiveFullScreenForm* form) override;

    bool IsLive() const { return live_; }
    int CurrentPage() const { return pdf_entity_ ? pdf_entity_->current_page_index : 0; }
    int PageCount() const { return pdf_entity_ ? pdf_entity_->page_count : 0; }
    const QString& ImageDirPath() const { return image_dir_path_; }
    ReportSettingForm* report_setting_form() const { return report_setting_form_; }
    ReportControlForm* report_control_form() const { return report_control_form_; }
    QWidget* report_setting_container() const { return report_setting_container_; }
    LiveFullScreenForm* live_full_screen_form() const { return live_full_screen_form_; }
    // The mirrors on the other screens that are still open.
    QVector<LiveFullScreenForm*> extend_report_forms() const;
    const LiveAudioPush& live_push() const { return live_push_; }

public slots:
    // Takes the document over from the setting form, in place of an earlier one.
    void OnSetPdfEntity(PdfEntity* pdf_entity);
    void OnSetImageDirPath(QString image_dir_path);
    void OnReportBegin(VLReport report, VLFavoGroup group);
    void OnPrepostReportBegin(VLReport report, VLFavoGroup group);
    void OnReportEnd();
    void OnReportLiveRecorderEnd();
    void ShowPage(int page);

private:
    // The steps of both entry points once the document and folder are set.
    void BeginLive(const VLReport& report, const VLFavoGroup& group);
    void SendLiveOn();
    void LoadPagePixmaps();
    void CreateExtendReportForms();
    void CloseExtendReportForms();
    // Hands a bullet of the running report to the presenter's view.
    void OnReceiveBullet(VLBullet bullet);

    QPointer<LiveFullScreenForm> live_full_screen_form_;
    QVector<QPointer<LiveFullScreenForm>> extend_report_forms_;
    QWidget* report_setting_container_ = nullptr;
    ReportSettingForm* report_setting_form_ = nullptr;
    ReportControlForm* report_control_form_ = nullptr;
    LiveAudioPush live_push_;
    std::unique_ptr<PdfEntity> pdf_entity_;
    QPixmap current_page_;
    QPixmap next_page_;
    int next_page_index_ = -1;  // the page the following image is of
    QString image_dir_path_;
    bool show_bullet_ = true;
    bool live_ = false;
    qint64 report_id_ = 0;
};
