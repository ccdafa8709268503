// The overlay's web modes: the meeting page and the report page, shown below
// the top bar while the top bar offers only its home button.
#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "common/WebPageAddress.h"
#include "mainwindow/MainFormStressForm.h"
#include "report/view/ReportViewForm.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/web/PlatformWebPage.h"
#include "widgets/web/WebSessionCookies.h"

#include <QLayout>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

const QString kTextPageLoadFailed = QStringLiteral("加载失败，请重新尝试");

// Pages from anywhere else would receive the session cookies: they are
// refused, and logged without the query where tokens travel.
bool AcceptWebPage(const QUrl& address)
{
    if (web_page_address::IsPlatformWebPage(address))
        return true;
    qCWarning(lcMainWindow).noquote()
        << "refused a web page outside the platform's web application:" << WebLogUrl(address);
    MessageBoxForm::ShowToast(kTextPageLoadFailed);
    return false;
}

QUrl OriginOf(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

}  // namespace

void MainFormStressForm::CreateWebView()
{
    if (web_view_)
        return;
    // Off the record: cookies and storage live in memory only, so the
    // session id never reaches a browser store on disk and ends with the
    // main window (log-out) or the program.
    if (!web_profile_)
        web_profile_ = new QWebEngineProfile(this);
    QWebEngineSettings* settings = web_profile_->settings();
    // Meetings share screens; insecure content and plugins stay off.
    settings->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, true);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
    web_view_ = new QWebEngineView;
    web_view_->setObjectName(QStringLiteral("web_view_"));
    meeting_page_ = new PlatformWebPage(web_profile_, web_view_);
    web_view_->setPage(meeting_page_);
    web_page_->layout()->addWidget(web_view_);
}

void MainFormStressForm::CopySessionCookies()
{
    SetPlatformSessionCookies(web_profile_->cookieStore());
}

void MainFormStressForm::OpenVoiceReport(QString url, VLActivity activity)
{
    const QUrl address(url, QUrl::TolerantMode);
    if (!report_view_form_ || !AcceptWebPage(address))
        return;
    emit SignalForwarder::instance()->OpenWebLink();
    report_view_form_->Load(address);
    report_view_form_->SetActivity(activity);
    OpenPage(report_page_);
    ShowBelowTopBar();
}

void MainFormStressForm::OpenVideoMeeting(QString url, VLActivity)
{
    const QUrl address(url);
    if (!AcceptWebPage(address))
        return;
    emit SignalForwarder::instance()->OpenWebLink();
    CreateWebView();
    CopySessionCookies();
    meeting_page_->SetTrustedOrigin(OriginOf(address));
    web_view_->load(address);
    OpenPage(web_page_);
    ShowBelowTopBar();
}

void MainFormStressForm::OnQuitWebBrowserMode()
{
    if (web_view_) {
        meeting_page_->SetTrustedOrigin(QUrl());
        UnloadWebPage(web_view_);
    }
    if (report_view_form_)
        report_view_form_->Load(QUrl());
    ShowWholeWindow();
    CloseCurrentStickForm();
}
