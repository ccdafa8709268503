/*
 * Runs the client executable as a child process against a demo platform and judges from outside
 * which window it opened: by the requests the platform received, by the QR code decoded from a
 * grab of the whole screen, and by the state of the process. Test and child read the same
 * settings, so a case writes its session with SaveSession before it calls StartClient. The log-out
 * case also moves the real pointer over the child's windows, at points that FindLogoutTargets
 * measures on widgets built in this process. cleanup ends the child before the platform is reset
 * for the next case.
 */
#include "StartupProcessTest.h"

#include "LoginTestSupport.h"
#include "TestEnvironment.h"
#include "XTestPointer.h"
#include "app/ScaleFactors.h"
#include "common/GuidanceFlags.h"
#include "common/constants/AppConstants.h"
#include "mainwindow/MainForm.h"
#include "session/SecretStore.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/WidgetAccessHelper.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QJsonObject>
#include <QPixmap>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

using namespace logintest;
using namespace vltest;

namespace {

const QString kQrcodePath = QStringLiteral("/kqqrcode-login/");
const QString kOrgListPath = QStringLiteral("/kqorg-mine-organization/");

// The session as an earlier run of the client left it.
void SaveSession(const QString& sessionid, const QDateTime& expiry)
{
    // QSettings writes pending changes when it is destroyed, so the values are on disk once this
    // function returns and the child started next can read them.
    QSettings settings;
    settings.beginGroup(QStringLiteral("userinfo"));
    settings.setValue(QStringLiteral("id"), 1001);
    settings.setValue(QStringLiteral("expiration_date"), expiry);
    secret_store::Write(settings, QStringLiteral("sessionid"), sessionid);
    secret_store::Write(settings, QStringLiteral("csrftoken"), QStringLiteral("saved-csrf-token"));
}

// Whether the screen shows more than one colour: a window is on it.
bool ScreenShowsSomething()
{
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    // The centre pixel is the reference for a coarse grid with a step of 37 pixels: a 1920 by 1080
    // screen is tested at 52 by 30 points, which is cheap enough to poll.
    const QRgb first = screen.pixel(screen.width() / 2, screen.height() / 2);
    for (int y = 0; y < screen.height(); y += 37) {
        for (int x = 0; x < screen.width(); x += 37) {
            if (screen.pixel(x, y) != first) {
                return true;
            }
        }
    }
    // A screen covered by one flat colour counts as empty, even when a window is what covers it.
    return false;
}

// The text of the QR code on the screen: the login window's, when it shows.
QString ScreenQrcode()
{
    // Each call grabs the screen anew, so the QTRY macros can poll this function until the code
    // shows or goes away.
    return DecodeQrcode(QGuiApplication::primaryScreen()->grabWindow(0));
}

QString StateAddress()
{
    // Only the beginning of the address: the id differs for each code, so callers compare with
    // startsWith. The path is appended without a separator, so api_root has to end with a slash.
    return QSettings().value(QStringLiteral("server/api_root")).toString() +
           QStringLiteral("kqqrcode-login-state/?id=");
}

// The primary blue of confirm buttons, or its hover shade.
bool IsPrimaryBlue(const QPoint& global)
{
    // Grabs a single pixel at the given screen position, which keeps the polling in the log-out
    // case quick.
    const QImage pixel =
        QGuiApplication::primaryScreen()->grabWindow(0, global.x(), global.y(), 1, 1).toImage();
    const QColor colour = pixel.pixelColor(0, 0);
    // The bounds are exclusive ranges, so more than one shade passes: (20, 100, 220) does, while
    // white (255, 255, 255) fails on red and black fails on blue.
    return colour.blue() > 180 && colour.red() < 60 && colour.green() > 70 && colour.green() < 130;
}

QPoint GlobalCentre(const QWidget* widget)
{
    // The result holds only while the widget is shown at its final place, so callers wait for the
    // window to be exposed first.
    return widget->mapToGlobal(widget->rect().center());
}

}  // namespace

void StartupProcessTest::initTestCase()
{
    PrepareApplication();
    vltest::FakePlatform::Options options;
    options.demo = true;
    // The settings are left to configure-client.js below, so that the script itself is under test
    // as well.
    options.write_settings = false;
    platform_ = std::make_unique<vltest::FakePlatform>(options);
    QVERIFY(platform_->Start());
    // As scripts/run does it.
    QProcess configure;
    configure.start(QStringLiteral("node"),
                    {vltest::SourceDir() + QStringLiteral("/tests/fakeplatform/configure-client.js"),
                     platform_->StateDir() + QStringLiteral("/ready.json"),
                     QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)});
    // False after 20 seconds or when node cannot be started; the exit code says something only
    // once the process has finished.
    QVERIFY(configure.waitForFinished(20000));
    QCOMPARE(configure.exitCode(), 0);
    // Read back through QSettings, this shows that the script wrote to the very place this process
    // reads its settings from.
    QCOMPARE(QSettings().value(QStringLiteral("server/api_root")).toString(), platform_->ApiRoot());

    // The screens' factors as this display has them: no restart at start.
    QSettings scale_settings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName,
                             kScaleFactorSettingsName);
    WriteScaleFactors(scale_settings, GetWinDpiScaleFactorList());
}

void StartupProcessTest::cleanupTestCase()
{
    platform_.reset();
}

void StartupProcessTest::init()
{
    ResetClient(platform_.get());
}

void StartupProcessTest::cleanup()
{
    // Null when a case ended before StartClient. QtTest calls cleanup after failed cases too, so
    // no child outlives its case.
    if (client_) {
        // The client is first asked to quit and gets 10 seconds; kill is for one that does not
        // react. Both ways wait for the exit before the QProcess is destroyed, since destroying it
        // with the child still running would kill the child with a warning.
        client_->terminate();
        if (!client_->waitForFinished(10000)) {
            client_->kill();
            client_->waitForFinished(10000);
        }
        client_.reset();
    }
    // The client's last requests land before the next case clears them.
    ResetClient(platform_.get());
}

void StartupProcessTest::StartClient()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No secret store here: the client keeps its secrets in the settings, as
    // this test wrote them.
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    client_ = std::make_unique<QProcess>();
    client_->setProcessEnvironment(environment);
    // The child gets a working directory of its own, so files it writes to relative paths do not
    // land where the test was started.
    const QString work = QDir::tempPath() + QStringLiteral("/client-run");
    QDir().mkpath(work);
    client_->setWorkingDirectory(work);
    // What the client writes to its error channel appears in the test's own output, while its
    // standard output is dropped.
    client_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    client_->setStandardOutputFile(QProcess::nullDevice());
    client_->start(QStringLiteral(VL_CLIENT_EXECUTABLE), QStringList());
    // This tells only that the process runs. No window need be up yet, so callers go on to poll
    // the requests and the screen.
    QVERIFY(client_->waitForStarted(20000));
}

bool StartupProcessTest::SaveScreen(const QString& name) const
{
    const QString folder = vltest::BinaryDir() + QStringLiteral("/screenshots/login");
    // mkpath creates missing parent folders and also succeeds when the folder exists.
    QDir().mkpath(folder);
    return QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QLatin1Char('/') + name +
                                                                QStringLiteral(".png"));
}

void StartupProcessTest::WithoutSessionTheLoginWindowOpens_data()
{
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QDateTime>("expiry");
    // The first row writes no session, so its expiry is not used. The second is complete but ended
    // a minute ago, which leaves the expiry as the only reason to refuse it.
    QTest::newRow("no saved session") << false << QDateTime();
    QTest::newRow("expired session") << true << QDateTime::currentDateTime().addSecs(-60);
}

void StartupProcessTest::WithoutSessionTheLoginWindowOpens()
{
    QFETCH(bool, saved);
    QFETCH(QDateTime, expiry);
    if (saved) {
        SaveSession(DemoSessionId(1001), expiry);
    }
    StartClient();
    // The login window asks for its QR code at once; nothing else is asked.
    QVERIFY(WaitForRequests(platform_.get(), kQrcodePath));
    // The request shows that the client chose the login window; the decoded code shows that the
    // window really is on the screen with the answer drawn.
    QTRY_VERIFY_WITH_TIMEOUT(ScreenQrcode().startsWith(StateAddress()), 60000);
    // The row's name becomes part of the file name: "expired session" is saved as
    // startup_expired_session.png.
    QVERIFY(SaveScreen(QStringLiteral("startup_") +
                       QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_')));
    // Counted after the login window is complete, so an automatic login tried before it would have
    // left its request here.
    QCOMPARE(RequestCount(platform_.get(), kOrgListPath), 0);
    QCOMPARE(client_->state(), QProcess::Running);
}

void StartupProcessTest::ValidSessionLogsInWithoutTheLoginWindow()
{
    SaveSession(DemoSessionId(1001), QDateTime::currentDateTime().addDays(3));
    StartClient();
    QVERIFY(WaitForRequests(platform_.get(), kOrgListPath));
    // The cookie shows that the request was made with the saved session and not with a new one.
    QCOMPARE(CookieValue(platform_->Requests(kOrgListPath)[0].headers.value(QStringLiteral("cookie")),
                         QStringLiteral("sessionid")),
             DemoSessionId(1001));
    // The automatic login ends by connecting the real-time client.
    QTRY_COMPARE_WITH_TIMEOUT(platform_->Handshakes(QStringLiteral("/chat")).size(), 1, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(ScreenShowsSomething(), 60000);
    QVERIFY(SaveScreen(QStringLiteral("startup_automatic_login")));
    // With the main window up, neither a code on the screen nor a request for one may exist: the
    // login window did not appear even for a moment.
    QCOMPARE(ScreenQrcode(), QString());
    QCOMPARE(RequestCount(platform_.get(), kQrcodePath), 0);
    QCOMPARE(client_->state(), QProcess::Running);
}

void StartupProcessTest::EmptyOrganisationListOpensTheLoginWindow()
{
    // This reply takes the place of the demo data's list. The session itself is valid, so only the
    // empty list can make the automatic login fail.
    platform_->SetReply(QStringLiteral("GET"), kOrgListPath, 200, "[]");
    SaveSession(DemoSessionId(1001), QDateTime::currentDateTime().addDays(3));
    StartClient();
    QVERIFY(WaitForRequests(platform_.get(), kOrgListPath));
    QVERIFY(WaitForRequests(platform_.get(), kQrcodePath));
    QTRY_VERIFY_WITH_TIMEOUT(ScreenQrcode().startsWith(StateAddress()), 60000);
    // The real-time client must not have connected for a login that failed.
    QCOMPARE(platform_->Handshakes(QStringLiteral("/chat")).size(), 0);
}

// Measures the controls on a main window and a question box of this process, because the child's
// widgets cannot be reached from here. The points fit the child only if its windows have the same
// size and place, so call this on the same screen and after the child has saved its session.
StartupProcessTest::LogoutTargets StartupProcessTest::FindLogoutTargets()
{
    LogoutTargets targets;
    // The saved session the client wrote is this process's current user too.
    MainForm replica;
    WidgetAccessHelper::instance()->SetMainForm(&replica);
    replica.showMaximized();
    // QVERIFY returns without a value and cannot be used in a function that returns one, so a
    // window that does not show is only logged.
    if (!QTest::qWaitForWindowExposed(&replica)) {
        qWarning("the main window of this process was not shown");
    }
    QWidget* portrait = Child<QWidget>(&replica, "user_widget_");
    targets.portrait = GlobalCentre(portrait);
    // No real pointer is over the replica, so a sent Enter event stands for the hover that opens
    // the menu.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(portrait, &enter);
    QWidget* menu = Child<QWidget>(&replica, "main_menu_");
    // The row is found by its text, so a changed order of the menu does no harm. Without a match
    // logout_row stays a null point, which the caller tests for.
    for (QPushButton* row : menu->findChildren<QPushButton*>()) {
        if (row->text() == QStringLiteral("退出登录")) {
            targets.logout_row = GlobalCentre(row);
        }
    }
    MessageBoxForm box(QStringLiteral("是否退出登录？"), 0);
    box.show();
    if (!QTest::qWaitForWindowExposed(&box)) {
        qWarning("the question box of this process was not shown");
    }
    targets.confirm_button = GlobalCentre(Child<QPushButton>(&box, "first_button_"));
    // Both windows must be gone before the pointer moves, or they would lie over the child's
    // windows and take the clicks.
    box.hide();
    replica.hide();
    return targets;
}

void StartupProcessTest::WholeRoadLoginMainWindowLogoutAndBack()
{
    XTestPointer pointer;
    // Tested before the client starts: without a usable pointer the log-out cannot be driven at
    // all.
    QVERIFY(pointer.IsUsable());
    // The demo user has read the first-run tips, which would lie over the portrait.
    for (const QString& tip : guidance_flags::kTipNames) {
        guidance_flags::Dismiss(1001, tip);
    }
    StartClient();
    QVERIFY(WaitForRequests(platform_.get(), kQrcodePath));
    QTRY_VERIFY_WITH_TIMEOUT(ScreenQrcode().startsWith(StateAddress()), 60000);

    // The demo user confirms the code on the phone.
    QVERIFY(platform_->Control(QStringLiteral("POST"), QStringLiteral("/demo/qr-confirm"), QJsonObject())
                .toObject()
                .value(QStringLiteral("confirmed"))
                .toInt() > 0);
    QTRY_COMPARE_WITH_TIMEOUT(platform_->Handshakes(QStringLiteral("/chat")).size(), 1, 60000);
    // The main window asks for the followed circles.
    QVERIFY(WaitForRequests(platform_.get(), QStringLiteral("/kqmyfavo-v1.7.0/")));
    QCOMPARE(SavedUserInfo().value(QStringLiteral("id")).toInt(), 1001);
    // Both conditions in one poll: something is shown and it is no longer the login window's code.
    QTRY_VERIFY_WITH_TIMEOUT(ScreenShowsSomething() && ScreenQrcode().isEmpty(), 60000);
    QVERIFY(SaveScreen(QStringLiteral("process_main_window")));

    const LogoutTargets targets = FindLogoutTargets();
    QVERIFY(!targets.logout_row.isNull());
    QTest::qWait(300);
    // Hover the portrait, click the menu's last row, confirm the question.
    bool asked = false;
    // Up to three tries, each hovering the portrait again to open the menu, since a click may come
    // before the menu is ready. One try waits 0.4 seconds around the moves and at most 3 seconds
    // for the blue confirm button to appear, so all three take about 10 seconds.
    for (int attempt = 0; attempt < 3 && !asked; ++attempt) {
        pointer.MoveTo(targets.portrait);
        QTest::qWait(300);
        pointer.MoveTo(targets.logout_row);
        QTest::qWait(100);
        pointer.Click(targets.logout_row);
        asked = QTest::qWaitFor([&]() { return IsPrimaryBlue(targets.confirm_button); }, 3000);
    }
    QVERIFY(asked);
    QVERIFY(SaveScreen(QStringLiteral("process_logout_question")));
    pointer.Click(targets.confirm_button);

    QVERIFY(WaitForRequests(platform_.get(), QStringLiteral("/api-auth/logout/")));
    // Two requests in all: one from the login window at start, one from the window that opens
    // after the log-out.
    QVERIFY(WaitForRequests(platform_.get(), kQrcodePath, 2));
    // Id, session and tokens are gone from the saved user; the organisation is the one key that
    // stays.
    QTRY_COMPARE_WITH_TIMEOUT(SavedUserInfo().keys(), QStringList{QStringLiteral("organization")}, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(platform_->ConnectedClients(QStringLiteral("/chat")), 0, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(ScreenQrcode().startsWith(StateAddress()), 60000);
    QVERIFY(SaveScreen(QStringLiteral("process_after_logout")));
    QCOMPARE(client_->state(), QProcess::Running);
}
