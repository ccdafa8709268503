// The voice report form's full-screen windows: the presenter's view, opened
// on request on the form's own screen, and the audience mirrors on every
// other screen, opened at report begin.
#include "ReportControlForm.h"
#include "VoiceReportForm.h"
#include "media/LiveFullScreenForm.h"

#include <QGuiApplication>

void VoiceReportForm::ShowLiveFullScreenForm()
{
    if (LiveFullScreenForm* earlier = live_full_screen_form_) {
        CloseLiveFullScreenForm();
        delete earlier;
    }
    auto* view = new LiveFullScreenForm(this);
    view->setObjectName(QStringLiteral("live_full_screen_form_"));
    view->online_user_count = report_control_form_->user_count();
    live_full_screen_form_ = view;
    view->ShowFullScreenOn(ScreenIndexOf(this));
    view->SetPagePixmap(current_page_);
    view->ShowFullScreen();
}

void VoiceReportForm::CloseLiveFullScreenForm()
{
    if (!live_full_screen_form_)
        return;
    disconnect(report_control_form_, nullptr, live_full_screen_form_, nullptr);
    live_full_screen_form_->close();
    live_full_screen_form_ = nullptr;
}

void VoiceReportForm::ConnectFullScreenUserCount(LiveFullScreenForm* form)
{
    connect(report_control_form_, &ReportControlForm::FullScreenUserCountChange, form,
            &LiveFullScreenForm::OnOnlineUserCountChange);
}

void VoiceReportForm::OnReceiveBullet(VLBullet bullet)
{
    // The view flies what it is given while its switch is on: only the
    // bullets of the report that runs reach it.
    if (!live_ || !live_full_screen_form_ || bullet.activity_id == 0 || bullet.activity_id != report_id_)
        return;
    live_full_screen_form_->OnReceiveBullet(bullet);
}

void VoiceReportForm::CreateExtendReportForms()
{
    const int own_screen = ScreenIndexOf(this);
    const int screens = QGuiApplication::screens().size();
    for (int i = 0; i < screens; ++i) {
        if (i == own_screen)
            continue;
        auto* mirror = new LiveFullScreenForm(this);
        mirror->setObjectName(QStringLiteral("extend_report_form_"));
        mirror->online_user_count = report_control_form_->user_count();
        extend_report_forms_.append(mirror);
        mirror->ShowFullScreenOn(i);
        mirror->SetPagePixmap(current_page_);
    }
}

void VoiceReportForm::CloseExtendReportForms()
{
    for (LiveFullScreenForm* mirror : extend_report_forms())
        mirror->close();
    extend_report_forms_.clear();
}

QVector<LiveFullScreenForm*> VoiceReportForm::extend_report_forms() const
{
    QVector<LiveFullScreenForm*> open;
    for (const QPointer<LiveFullScreenForm>& mirror : extend_report_forms_) {
        if (mirror)
            open.append(mirror);
    }
    return open;
}
