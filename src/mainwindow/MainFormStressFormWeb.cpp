// The overlay's web modes: the meeting page and the report page, shown below
// the top bar while the top bar offers only its home button.
#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "common/WebPageAddress.h"
#include "mainwindow/MainFormStressForm.h"
#include "report/view/ReportViewForm.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/web/PlatformWebView.h"
#include "widgets/web/WebSessionCookies.h"

#include <QLayout>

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

bool MainFormStressForm::CreateWebView()
{
    if (web_view_)
        return true;
    // Meetings share screens.
    WebViewOptions options;
    options.screen_capture = true;
    web_view_ = PlatformWebView::Create(options);
    if (!web_view_)
        return false;
    web_view_->setObjectName(QStringLiteral("web_view_"));
    EnsurePage(Page::kWeb)->layout()->addWidget(web_view_);
    return true;
}

void MainFormStressForm::OpenVoiceReport(QString url, VLActivity activity)
{
    const QUrl address(url, QUrl::TolerantMode);
    if (!AcceptWebPage(address))
        return;
    QWidget* report_page = EnsurePage(Page::kReportView);
    if (!report_view_form_->Load(address)) {
        MessageBoxForm::ShowToast(kTextPageLoadFailed);
        return;
    }
    emit SignalForwarder::instance()->OpenWebLink();
    report_view_form_->SetActivity(activity);
    OpenPage(report_page);
    ShowBelowTopBar();
}

void MainFormStressForm::OpenVideoMeeting(QString url, VLActivity)
{
    const QUrl address(url);
    if (!AcceptWebPage(address))
        return;
    if (!CreateWebView()) {
        MessageBoxForm::ShowToast(kTextPageLoadFailed);
        return;
    }
    emit SignalForwarder::instance()->OpenWebLink();
    // The login goes with every opening: the session may have changed.
    SetPlatformSessionCookies(web_view_);
    web_view_->SetTrustedOrigin(OriginOf(address));
    web_view_->Load(address);
    OpenPage(EnsurePage(Page::kWeb));
    ShowBelowTopBar();
}

void MainFormStressForm::OnQuitWebBrowserMode()
{
    if (web_view_) {
        web_view_->SetTrustedOrigin(QUrl());
        web_view_->Unload();
    }
    if (report_view_form_)
        report_view_form_->Load(QUrl());
    ShowWholeWindow();
    CloseCurrentStickForm();
}
