/*
 * Emits the application-wide signals that open and leave a report page, then reads the result back
 * from the overlay's widgets and from the requests that reached the fake platform. The platform is
 * started and logged in once for the class, while its request log and the message box seam are
 * cleared before each test, so counts start at zero. One test takes a page from opening to
 * unloading, one fills the form directly with a bare circle, and one sends an unacceptable address
 * and expects a message box in place of a page.
 */
#include "ReportViewTest.h"

#include "MeetingsTestSupport.h"
#include "common/SignalForwarder.h"
#include "mainwindow/MainFormStressForm.h"
#include "report/view/ReportViewForm.h"
#include "session/CurrentUserInfo.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/web/PlatformWebView.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace meetingstest;

namespace {

const QString kReportPage = QStringLiteral("/vledu/activityPage");

// Matches the name together with its "=", so "userid" does not pick up "userid2=5". From "a=1;
// userid=7" it returns "7" for "userid". A missing cookie gives a null string, which compares
// equal to an empty one.
QString CookieValue(const QString& header, const QString& name)
{
    for (const QString& pair : header.split(QLatin1Char(';'))) {
        if (pair.trimmed().startsWith(name + QLatin1Char('=')))
            return pair.trimmed().mid(name.size() + 1);
    }
    return QString();
}

VLFavo FavoOf(const VLFavoGroup& circle)
{
    VLFavo favo;
    favo.type = QStringLiteral("group");
    favo.entity = circle;
    return favo;
}

}  // namespace

void ReportViewTest::initTestCase()
{
    platform_ = StartDemoAndLogIn();
    QVERIFY(platform_);
}

void ReportViewTest::init()
{
    MessageBoxForm::ResetSeam();
    platform_->ClearRequests();
}

void ReportViewTest::OpensTheReportPageWithTheSession()
{
    QWidget window;
    window.resize(1600, 900);
    // Owned by the window through Qt's parent link, so it is not deleted here.
    MainFormStressForm* overlay = new MainFormStressForm(&window);
    window.show();
    overlay->OnCurrentGroupInfoUpdated(FavoOf(DemoCircle()), VLFavoGroupDetail());
    VLActivity activity;
    activity.id = 9004;
    activity.words = QStringLiteral("学期教研总结报告，欢迎大家提意见。");
    QSignalSpy web_links(SignalForwarder::instance(), &SignalForwarder::OpenWebLink);
    emit SignalForwarder::instance()->OpenVoiceReport(
        platform_->Origin() + kReportPage + QStringLiteral("?activityId=90045&fileId=90042"), activity);
    // Checked right after the emit without waiting, so the web link has to be opened within the
    // signal's own call.
    QCOMPARE(web_links.count(), 1);
    QVERIFY(overlay->isVisible());
    QCOMPARE(overlay->currentWidget(), overlay->report_page());
    // The expected height is 900 - 90 = 810, below the top bar and over the full width.
    QCOMPARE(overlay->geometry(), QRect(0, MainFormStressForm::kTopBarHeight, 1600, 900 - 90));
    ReportViewForm* form = overlay->report_view_form();
    PlatformWebView* view = form->web_view();
    QVERIFY(view);
    QVERIFY(view->IsOffTheRecord());
    // The web engine sends its request some time later, hence the polling. On a timeout the macro
    // returns, so at(0) below is reached with one request present.
    QTRY_COMPARE_WITH_TIMEOUT(platform_->Requests(kReportPage).size(), 1, kWaitMs);
    const vltest::ReceivedRequest page = platform_->Requests(kReportPage).at(0);
    QCOMPARE(page.QueryItem(QStringLiteral("activityId")), QStringLiteral("90045"));
    const QString cookies = page.headers.value(QStringLiteral("cookie"));
    const VLUserInfo user = GetCurrentUserInfo();
    // With an empty session id the cookie check below would also pass when the cookie is missing.
    QVERIFY(!user.sessionid.isEmpty());
    QCOMPARE(CookieValue(cookies, QStringLiteral("sessionid")), user.sessionid);
    QCOMPARE(CookieValue(cookies, QStringLiteral("csrftoken")), user.csrftoken);
    QCOMPARE(CookieValue(cookies, QStringLiteral("userid")), QString::number(user.id));
    QTRY_COMPARE_WITH_TIMEOUT(view->Title(), QStringLiteral("报告回放"), kWaitMs);

    // The long name ends with an ellipsis; no introduction shows "暂无简介".
    QVERIFY(form->name_label()->text().startsWith(QStringLiteral("课题研究")));
    QCOMPARE(form->description_label()->text(), QStringLiteral("暂无简介"));
    QCOMPARE(form->summary_label()->text(), activity.words);

    // Home: the page is unloaded and the overlay covers the window again.
    emit SignalForwarder::instance()->QuitWebBrowserMode();
    QVERIFY(!overlay->isVisible());
    QVERIFY(overlay->IsFullWindow());
    QTRY_COMPARE_WITH_TIMEOUT(view->Url(), QUrl(QStringLiteral("about:blank")), kWaitMs);
    QVERIFY(view->Title() != QStringLiteral("报告回放"));
}

void ReportViewTest::TheLeftPanelFallsBack()
{
    ReportViewForm form;
    VLFavoGroup circle;
    circle.id = 304;
    circle.name = QStringLiteral("课题研究：核心素养导向的单元教学设计与实施路径探索");
    form.SetCurrentGroup(circle);
    // An empty activity has no words, which is what brings up "无" in the summary.
    form.SetActivity(VLActivity());
    form.resize(1400, 800);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.name_label()->text().endsWith(QStringLiteral("…")));
    QVERIFY(form.name_label()->text().startsWith(QStringLiteral("课题研究")));
    QCOMPARE(form.description_label()->text(), QStringLiteral("暂无简介"));
    QCOMPARE(form.summary_label()->text(), QStringLiteral("无"));
    QVERIFY(!form.portrait_label()->pixmap(Qt::ReturnByValue).isNull());
    // No report opened yet: no web engine.
    QVERIFY(!form.web_view());
}

void ReportViewTest::RefusesPagesOutsideTheWebApplication()
{
    MainFormStressForm overlay(nullptr);
    // Queued before the emit because the box is raised during it; the check that follows already
    // finds it.
    MessageBoxForm::SetNextAnswer(1);
    emit SignalForwarder::instance()->OpenVoiceReport(
        QStringLiteral("https://localhost:%1").arg(platform_->Port()) + kReportPage, VLActivity());
    QCOMPARE(MessageBoxForm::ShownBoxes().size(), 1);
    QCOMPARE(MessageBoxForm::ShownBoxes().at(0).text, QStringLiteral("加载失败，请重新尝试"));
    QVERIFY(!overlay.isVisible());
    QVERIFY(!overlay.report_view_form()->web_view());
    // The wait ends early once a request arrives, so success here means a full second went by
    // without one.
    QVERIFY(!QTest::qWaitFor([&] { return !platform_->Requests(kReportPage).isEmpty(); }, 1000));
}
