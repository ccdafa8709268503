/*
 * Opens meeting addresses in the main window's overlay and judges the outcome by the requests a
 * local platform received, the message boxes shown and the log. The platform and the demo login
 * are made once in initTestCase and shared, while the recorded requests and boxes are reset before
 * each test so that counts start at zero. Each test opens its own window and then emits
 * OpenVideoMeeting. What that sets off directly is checked right after the emit; what the browser
 * does later is polled with a timeout.
 */
#include "MeetingPageTest.h"

#include "ClientPlatform.h"
#include "LogCapture.h"
#include "MainWindowTestSupport.h"
#include "TestEnvironment.h"
#include "common/ServerSettings.h"
#include "common/SignalForwarder.h"
#include "common/constants/AppConstants.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/MainFormStressForm.h"
#include "session/CurrentUserInfo.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/WidgetAccessHelper.h"
#include "widgets/web/PlatformWebView.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// The value of one cookie in a Cookie header; null when absent.
QString CookieValue(const QString& header, const QString& name)
{
    for (const QString& pair : header.split(QLatin1Char(';'))) {
        const QString trimmed = pair.trimmed();
        // The equals sign belongs to the match, so asking for "userid" does not hit "userid2=5".
        // From "a=1; sessionid=xyz" the second pair is trimmed and gives "xyz".
        if (trimmed.startsWith(name + QLatin1Char('='))) {
            return trimmed.mid(name.size() + 1);
        }
    }
    return QString();
}

// What the page reported for one of its frames; empty until it did.
QString Outcome(const vltest::FakePlatform* platform, const QString& frame)
{
    // The page reports through a request of its own: one with frame=top and result=granted makes
    // the outcome of "top" "granted". The first report for a frame wins.
    for (const vltest::ReceivedRequest& request : platform->Requests(QStringLiteral("/meeting/outcome"))) {
        if (request.QueryItem(QStringLiteral("frame")) == frame) {
            return request.QueryItem(QStringLiteral("result"));
        }
    }
    return QString();
}

// Files of a browser's cookie store under the sandbox's folders.
QStringList CookieFilesOnDisk()
{
    QStringList found;
    // Hidden entries are included because browser data often lies below folders whose names begin
    // with a dot, which the iterator would otherwise pass over.
    QDirIterator files(vltest::SandboxEnvironment::Current()->Root(), QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        // A prefix match, so companions such as "Cookies-journal" are found as well.
        if (files.fileName().startsWith(QStringLiteral("Cookies"))) {
            found.append(path);
        }
    }
    return found;
}

}  // namespace

void MeetingPageTest::initTestCase()
{
    mwtest::StartClientServices();
    // The platform has to be running before the login, which sends its requests there.
    platform_ = vltest::StartDemoClientPlatform();
    QVERIFY(platform_);
    QVERIFY(mwtest::LogInDemoUser());
}

void MeetingPageTest::init()
{
    MessageBoxForm::ResetSeam();
    platform_->ClearRequests();
    // Tests destroy their window when they end; with the default setting, closing the last one
    // could ask the application to quit while later tests still need its event loop.
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

void MeetingPageTest::cleanup()
{
    // The window was local to the test and is gone by now, also after a failed check, so the
    // shared helper must not keep pointing to it.
    WidgetAccessHelper::instance()->SetMainForm(nullptr);
}

void MeetingPageTest::PageGetsTheSessionCookies()
{
    const std::unique_ptr<MainForm> window = mwtest::OpenMainWindow();
    QVERIFY(window);
    MainFormStressForm* overlay = window->stress_form();
    QSignalSpy web_links(SignalForwarder::instance(), &SignalForwarder::OpenWebLink);
    emit SignalForwarder::instance()->OpenVideoMeeting(
        platform_->Origin() + QStringLiteral("/meeting/room.html?room=7"), VLActivity());
    // No wait is needed: the link is passed on within the emit, and the view exists when it
    // returns.
    QCOMPARE(web_links.count(), 1);
    QVERIFY(overlay->web_view());
    QVERIFY(overlay->web_view()->IsOffTheRecord());
    QTRY_COMPARE_WITH_TIMEOUT(platform_->Requests(QStringLiteral("/meeting/room.html")).size(), 1, 30000);

    const QString cookies =
        platform_->Requests(QStringLiteral("/meeting/room.html"))[0].headers.value(QStringLiteral("cookie"));
    const VLUserInfo user = GetCurrentUserInfo();
    QCOMPARE(CookieValue(cookies, QStringLiteral("sessionid")), user.sessionid);
    QCOMPARE(CookieValue(cookies, QStringLiteral("csrftoken")), user.csrftoken);
    QCOMPARE(CookieValue(cookies, QStringLiteral("userid")), QString::number(user.id));
    // An absent cookie reads as a null string, which compares equal to an empty one. Without this
    // check a session lacking its id would pass the comparison above.
    QVERIFY(!user.sessionid.isEmpty());

    QTRY_VERIFY_WITH_TIMEOUT(overlay->web_view()->Title() == QStringLiteral("视频会议"), 30000);
    // The page is drawn by Chromium's compositor, which the view's own
    // picture takes in; a picture of the shared screen could show another
    // test program's window there.
    QWidget* view = overlay->web_view();
    // The title can arrive before anything is painted. A fresh picture is taken on each try until
    // the centre pixel is no longer white.
    QTRY_VERIFY_WITH_TIMEOUT(
        view->grab().toImage().pixelColor(view->width() / 2, view->height() / 2) != Qt::white, 20000);
    QVERIFY(window->grab().save(mwtest::ScreenshotFolder() + QStringLiteral("/meeting_page.png")));
    // Checked last, when the page has received its cookies and had time to store them.
    QCOMPARE(CookieFilesOnDisk(), QStringList());
}

void MeetingPageTest::DevicesOnlyForThePagesOwnOrigin()
{
    const std::unique_ptr<MainForm> window = mwtest::OpenMainWindow();
    QVERIFY(window);
    emit SignalForwarder::instance()->OpenVideoMeeting(
        platform_->Origin() + QStringLiteral("/meeting/devices.html"), VLActivity());
    QTRY_VERIFY_WITH_TIMEOUT(!Outcome(platform_.get(), QStringLiteral("top")).isEmpty(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!Outcome(platform_.get(), QStringLiteral("frame")).isEmpty(), 30000);
    QCOMPARE(Outcome(platform_.get(), QStringLiteral("top")), QStringLiteral("granted"));
    // NotAllowedError is the name browsers give the exception for a denied device request, so the
    // frame did ask and was turned down.
    QCOMPARE(Outcome(platform_.get(), QStringLiteral("frame")), QStringLiteral("NotAllowedError"));
    // The frame of the other origin got none of the session's cookies.
    const QList<vltest::ReceivedRequest> frames =
        platform_->Requests(QStringLiteral("/meeting/devices-frame.html"));
    QCOMPARE(frames.size(), 1);
    QVERIFY(frames[0].headers.value(QStringLiteral("host")).startsWith(QStringLiteral("localhost:")));
    QCOMPARE(frames[0].headers.value(QStringLiteral("cookie")), QString());
}

void MeetingPageTest::RefusesOtherAddresses_data()
{
    QTest::addColumn<QString>("address");  // "ORIGIN" stands for the platform's origin
    // Most rows change one part of an acceptable address, such as the host, scheme or port, so
    // that each part is seen to matter by itself.
    QTest::newRow("another host of the same server")
        << QStringLiteral("https://localhost:PORT/meeting/room.html");
    QTest::newRow("plain http") << QStringLiteral("http://127.0.0.1:PORT/meeting/room.html");
    QTest::newRow("another port") << QStringLiteral("https://127.0.0.1:1/meeting/room.html");
    QTest::newRow("user info") << QStringLiteral("https://someone@127.0.0.1:PORT/meeting/room.html");
    QTest::newRow("script") << QStringLiteral("javascript:alert(1)");
    QTest::newRow("empty") << QString();
}

void MeetingPageTest::RefusesOtherAddresses()
{
    QFETCH(QString, address);
    address.replace(QStringLiteral("PORT"), QString::number(platform_->Port()));
    const std::unique_ptr<MainForm> window = mwtest::OpenMainWindow();
    QVERIFY(window);
    MainFormStressForm* overlay = window->stress_form();
    QSignalSpy web_links(SignalForwarder::instance(), &SignalForwarder::OpenWebLink);
    vltest::LogCapture log;
    // Set before the emit because the box is raised and answered inside it; the checks below
    // follow without any wait.
    MessageBoxForm::SetNextAnswer(1);
    // The query is added to every row, so the empty one arrives as "?token=secret-token". Its
    // value is the marker that must not turn up in the log.
    emit SignalForwarder::instance()->OpenVideoMeeting(address + QStringLiteral("?token=secret-token"),
                                                       VLActivity());

    QCOMPARE(MessageBoxForm::ShownBoxes().size(), 1);
    QCOMPARE(MessageBoxForm::ShownBoxes()[0].type, 1);
    QCOMPARE(MessageBoxForm::ShownBoxes()[0].text, QStringLiteral("加载失败，请重新尝试"));
    QCOMPARE(web_links.count(), 0);
    QVERIFY(!overlay->isVisible());
    QVERIFY(overlay->IsFullWindow());
    QCOMPARE(log.Count(QStringLiteral("refused a web page")), 1);
    QCOMPARE(log.Count(QStringLiteral("secret-token")), 0);
    // Nothing was loaded: the page's view is not even made.
    QCOMPARE(overlay->web_view(), nullptr);
}

void MeetingPageTest::RefusesAnUntrustedCertificate()
{
    // A second platform with a CA of its own, which the client does not
    // trust, stands in as the web application.
    vltest::FakePlatform::Options options;
    // The second platform leaves the client's settings alone; the test itself redirects just the
    // web root.
    options.write_settings = false;
    vltest::FakePlatform untrusted(options);
    QVERIFY(untrusted.Start());
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName, kApplicationName);
    const QString web_root = settings.value(QStringLiteral("server/web_root")).toString();
    // With the web root pointing here the address passes as the platform's own, so the load gets
    // as far as the certificate. The value is synced before the reload so that the reload can read
    // it.
    settings.setValue(QStringLiteral("server/web_root"), untrusted.ApiRoot());
    settings.sync();
    ServerSettings::Reload();
    // A failed check returns from the function early; the guard puts the web root back even then,
    // so later tests reach the first platform.
    const auto restore = qScopeGuard([&]() {
        settings.setValue(QStringLiteral("server/web_root"), web_root);
        settings.sync();
        ServerSettings::Reload();
    });

    const std::unique_ptr<MainForm> window = mwtest::OpenMainWindow();
    QVERIFY(window);
    vltest::LogCapture log;
    emit SignalForwarder::instance()->OpenVideoMeeting(
        untrusted.Origin() + QStringLiteral("/meeting/room.html"), VLActivity());
    PlatformWebView* view = window->stress_form()->web_view();
    QVERIFY(view);
    // The spy may be attached after the emit because no event loop runs in between, and the load's
    // result arrives through one.
    QSignalSpy loaded(view, &PlatformWebView::LoadFinished);
    QVERIFY(loaded.wait(30000));
    QCOMPARE(loaded.first().first().toBool(), false);
    QVERIFY(log.Count(QStringLiteral("web page refused for its certificate")) >= 1);
    // The connection is given up during the TLS handshake, before an HTTP request, and with it any
    // cookie, is sent.
    QCOMPARE(untrusted.Requests(QStringLiteral("/meeting/room.html")).size(), 0);
}
