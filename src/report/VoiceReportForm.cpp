/*
 * Runs one live report at a time, from the begin signal to the end signal. The setting form hands
 * over a document and a page folder, or a pre-posted report supplies both; BeginLive then takes
 * the shared path. While live_ is set, further begins and handovers are refused, so the document,
 * the folder and report_id_ stay those of the running report. Page turns go through ShowPage,
 * which loads the images and passes them to the panel, the server and the open full-screen views.
 * OnReportEnd clears this state, and the voice push stops on a signal of its own.
 */
#include "VoiceReportForm.h"

#include "ReportContext.h"
#include "ReportControlForm.h"
#include "ReportDocumentChain.h"
#include "ReportSettingForm.h"
#include "common/FfmpegAccessHelper.h"
#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "edu_msgevent.pb.h"
#include "realtime/VLSocketClient.h"
#include "rules/DocumentChecksum.h"
#include "session/CurrentUserInfo.h"

#include <QJsonObject>
#include <QVBoxLayout>

VoiceReportForm::VoiceReportForm(QWidget* parent) : QStackedWidget(parent)
{
    setObjectName(QStringLiteral("VoiceReportForm"));
    report_setting_form_ = new ReportSettingForm;
    connect(report_setting_form_, &ReportSettingForm::SetPdfEntity, this, &VoiceReportForm::OnSetPdfEntity);
    connect(report_setting_form_, &ReportSettingForm::SetImageDirPath, this,
            &VoiceReportForm::OnSetImageDirPath);
    connect(report_setting_form_, &ReportSettingForm::BulletsAllowed, this,
            &VoiceReportForm::SetShowingBullets);
    report_setting_container_ = new QWidget;
    report_setting_container_->setObjectName(QStringLiteral("report_setting_container_"));
    report_setting_container_->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one object, so the dimming does not spread to the setting form
    // inside it. The object name set above has to match it.
    report_setting_container_->setStyleSheet(
        QStringLiteral("#report_setting_container_{background-color:rgba(0, 0, 0, 0.50);}"));
    auto* layout = new QVBoxLayout(report_setting_container_);
    layout->addWidget(report_setting_form_, 0, Qt::AlignHCenter | Qt::AlignVCenter);
    addWidget(report_setting_container_);

    report_control_form_ = new ReportControlForm;
    addWidget(report_control_form_);
    connect(report_control_form_, &ReportControlForm::NextPageRequested, this,
            &VoiceReportForm::ShowNextPage);
    connect(report_control_form_, &ReportControlForm::PreviousPageRequested, this,
            &VoiceReportForm::ShowPreviousPage);
    connect(report_control_form_, &ReportControlForm::FullScreenRequested, this,
            &VoiceReportForm::ShowLiveFullScreenForm);

    setCurrentWidget(report_setting_container_);

    // These signals come from the hub and not from the child forms, so a begin can arrive at any
    // moment, even during a running report; the handlers check live_ themselves.
    SignalForwarder* hub = SignalForwarder::instance();
    connect(hub, &SignalForwarder::ReportBegin, this, &VoiceReportForm::OnReportBegin);
    connect(hub, &SignalForwarder::ReportEnd, this, &VoiceReportForm::OnReportEnd);
    connect(hub, &SignalForwarder::ReportLiveRecorderEnd, this, &VoiceReportForm::OnReportLiveRecorderEnd);
    connect(hub, &SignalForwarder::PrepostReportBegin, this, &VoiceReportForm::OnPrepostReportBegin);
    connect(VLSocketClient::instance(), &VLSocketClient::ReceiveBullet, this,
            &VoiceReportForm::OnReceiveBullet);
}

// A report still live stays recorded in FfmpegAccessHelper: the crash
// handler may still end it on the server.
VoiceReportForm::~VoiceReportForm() = default;

void VoiceReportForm::SetCurrentGroup(const VLFavoGroup& group)
{
    report_setting_form_->SetCurrentGroup(group);
}

// Ownership comes with the pointer: it is either kept in pdf_entity_ or deleted here, so the
// sender must not delete it.
void VoiceReportForm::OnSetPdfEntity(PdfEntity* pdf_entity)
{
    if (live_ && pdf_entity_.get() != pdf_entity) {
        // The running report keeps its own; one handed over meanwhile is not used.
        delete pdf_entity;
        return;
    }
    // Handing over the same document twice has to change nothing: reset() with the pointer already
    // held would delete the object and keep a dangling pointer to it.
    if (pdf_entity_.get() != pdf_entity)
        pdf_entity_.reset(pdf_entity);
}

// The folder is read again at page turns, so a change during a report would mix the pages of two
// documents.
void VoiceReportForm::OnSetImageDirPath(QString image_dir_path)
{
    if (!live_)
        image_dir_path_ = image_dir_path;
}

void VoiceReportForm::OnReportBegin(VLReport report, VLFavoGroup group)
{
    if (live_) {
        qCWarning(lcReport) << "a report began while report" << report_id_ << "is live; it is not shown";
        return;
    }
    // A document left from the setting form takes precedence, with its own page count; the count
    // in the report serves just as the fallback.
    if (!pdf_entity_) {
        // Nothing was handed over: the pages are still those of the folder.
        pdf_entity_ = std::make_unique<PdfEntity>();
        pdf_entity_->page_count = int(report.pageCount);
    }
    BeginLive(report, group);
}

void VoiceReportForm::OnPrepostReportBegin(VLReport report, VLFavoGroup group)
{
    qCDebug(lcReport) << "VoiceReportForm::OnPrepostReportBegin" << report.id;
    if (live_) {
        qCWarning(lcReport) << "a report began while report" << report_id_ << "is live; it is not shown";
        return;
    }
    const QString checksum = report.file.checksum;
    // The checksum comes with the report and selects the folder, so its form is checked first.
    // With an unusable one the folder stays empty and the report still goes live, with null
    // pixmaps for pages.
    image_dir_path_ = IsDocumentChecksum(checksum) ? ReportDocumentChain::PageFolderOf(checksum) : QString();
    if (image_dir_path_.isEmpty())
        qCWarning(lcReport) << "the report's document has no usable checksum: its pages cannot be shown";
    // Replaces whatever the setting form handed over earlier: that document belongs to a different
    // report, and its page count would be wrong here.
    pdf_entity_ = std::make_unique<PdfEntity>();
    pdf_entity_->page_count = int(report.pageCount);
    BeginLive(report, group);
}

// Needs pdf_entity_ set and image_dir_path_ decided by the caller. The order matters: the images
// are loaded before the panel and the mirrors are given current_page_, and the panel has its
// report before its timers start.
void VoiceReportForm::BeginLive(const VLReport& report, const VLFavoGroup& group)
{
    live_ = true;
    report_id_ = report.id;
    const eduproto::CONTEXT context = BuildReportContext(report, GetCurrentUserInfo());
    VLSocketClient::instance()->SendEduMessage(
        eduproto::T_EVENT, context, QJsonObject{{QStringLiteral("type"), int(eduproto::EVENT_LIVEON)}});

    pdf_entity_->current_page_index = 0;
    // Without this, an image loaded ahead for another document could be taken for a page of this
    // one.
    next_page_index_ = -1;
    LoadPagePixmaps();
    report_control_form_->SetReport(report, group, context);
    report_control_form_->ShowPagePixmap(current_page_, next_page_, 0, pdf_entity_->page_count);
    report_control_form_->StartLiveTimers();
    report_control_form_->StartConnectivityInspection();
    setCurrentWidget(report_control_form_);
    CreateExtendReportForms();

    // Recorded before the push starts: a close or a crash while it starts
    // (or while its no-input toast shows) still ends the report.
    FfmpegAccessHelper* helper = FfmpegAccessHelper::instance();
    helper->is_live_ = true;
    helper->report_id_ = report.id;
    if (report.withVoice)
        live_push_.Start(report.audio_stream_address);

    SignalForwarder* hub = SignalForwarder::instance();
    emit hub->ShowFullScreenTipForm();
    emit hub->ShowSwitchPageTipForm();
}

// Files are numbered from 1, pages from 0. With 3 pages, page 0 loads 1.png and keeps 2.png ahead
// as index 1. Going to page 1 reuses that pixmap and loads 3.png as index 2. Going to page 2
// reuses 3.png and loads nothing, as 3 >= 4 fails. Going back to page 1 matches no index kept, so
// 2.png is read from disk again.
void VoiceReportForm::LoadPagePixmaps()
{
    const int page = pdf_entity_->current_page_index;
    const auto image_of = [this](int index) {
        return image_dir_path_.isEmpty() ? QPixmap()
                                         : QPixmap(image_dir_path_ + QLatin1Char('/') +
                                                   QString::number(index + 1) + QStringLiteral(".png"));
    };
    // The following image, loaded ahead, is the page asked for when the
    // presenter goes forward.
    current_page_ = page == next_page_index_ ? next_page_ : image_of(page);
    if (pdf_entity_->page_count >= page + 2) {
        next_page_ = image_of(page + 1);
        next_page_index_ = page + 1;
    }
}

// The index is not checked against the page count here, so a caller has to pass one from 0 to
// page_count - 1, as the next and previous steps do. Outside a report there may be no document,
// and the call does nothing.
void VoiceReportForm::ShowPage(int page)
{
    if (!pdf_entity_)
        return;
    pdf_entity_->current_page_index = page;
    LoadPagePixmaps();
    report_control_form_->ShowPagePixmap(current_page_, next_page_, page, pdf_entity_->page_count);
    VLSocketClient::instance()->SendSlideJump(page, report_control_form_->context());
    // The presenter's view exists on request and may have been closed; the QPointer is null then.
    // A view opened later takes current_page_ by itself.
    if (live_full_screen_form_)
        live_full_screen_form_->SetPagePixmap(current_page_);
    for (LiveFullScreenForm* mirror : extend_report_forms())
        mirror->SetPagePixmap(current_page_);
}

// Stops at the last page instead of wrapping: with 3 pages, index 2 meets 2 >= 2 and nothing is
// sent to the server.
void VoiceReportForm::ShowNextPage()
{
    if (!pdf_entity_ || pdf_entity_->current_page_index >= pdf_entity_->page_count - 1)
        return;
    ShowPage(pdf_entity_->current_page_index + 1);
}

void VoiceReportForm::ShowPreviousPage()
{
    if (!pdf_entity_ || pdf_entity_->current_page_index <= 0)
        return;
    ShowPage(pdf_entity_->current_page_index - 1);
}

// The full-screen windows close first, while the state they were opened on still stands. Dropping
// the document makes later page requests return early.
void VoiceReportForm::OnReportEnd()
{
    CloseLiveFullScreenForm();
    CloseExtendReportForms();
    pdf_entity_.reset();
    current_page_ = QPixmap();
    next_page_ = QPixmap();
    next_page_index_ = -1;
    setCurrentWidget(report_setting_container_);
    // From here the setting form may hand over a document and folder again, and a new report may
    // begin.
    live_ = false;
    report_id_ = 0;
    FfmpegAccessHelper* helper = FfmpegAccessHelper::instance();
    // Takes back the record made in BeginLive, so that a later close or crash does not try to end
    // a report that is already over.
    helper->is_live_ = false;
    helper->report_id_ = 0;
}

// Separate from OnReportEnd, which leaves the push alone: the voice stops when this signal comes,
// whatever page the form shows.
void VoiceReportForm::OnReportLiveRecorderEnd()
{
    live_push_.Stop();
}
