/*
 * Shared helpers for the login tests: they prepare the application once, open windows, wait for
 * results and read back what the client showed, saved or requested. ResetClient is what separates
 * one test from the next, as windows, settings, the socket, message boxes and the platform's
 * records all outlive a single test. Lookups of windows first carry out pending deletions, so that
 * a window already given up is not counted. Waiting helpers run the event loop for at most 20
 * seconds and report failure through their return value.
 */
#include "LoginTestSupport.h"

#include "ClientPlatform.h"
#include "TestEnvironment.h"
#include "app/Startup.h"
#include "app/WindowSwitching.h"
#include "login/LoginForm.h"
#include "mainwindow/MainForm.h"
#include "realtime/VLSocketClient.h"
#include "session/CurrentUserInfo.h"
#include "session/SecretStore.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/WidgetAccessHelper.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

namespace logintest {

namespace {

const QString kLoginRoadBoundKey = QStringLiteral("network/login_bound_ms");

}  // namespace

void PrepareApplication()
{
    // Several test classes may call this in one process; from the second call on it does nothing.
    static bool prepared = false;
    if (prepared) {
        return;
    }
    prepared = true;
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    // Windows close and open in turn; the test's own loops must not end with them.
    QApplication::setQuitOnLastWindowClosed(false);
    // Static because the application keeps only a pointer to an installed translator, which
    // therefore has to outlive this call.
    static QTranslator translator;
    ConfigureApplication(*qApp, translator);
}

QList<LoginForm*> LoginForms()
{
    // A window closed through deleteLater stays among the top-level widgets until its deferred
    // deletion runs; without this line it would still be listed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<LoginForm*> forms;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* form = qobject_cast<LoginForm*>(widget)) {
            forms.append(form);
        }
    }
    return forms;
}

void ResetClient(vltest::FakePlatform* platform)
{
    // A window takes the windows it owns with it: each is deleted only if it
    // still exists.
    QList<QPointer<QWidget>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<LoginForm*>(widget) || qobject_cast<MainForm*>(widget)) {
            windows.append(widget);
        }
    }
    for (const QPointer<QWidget>& window : windows) {
        delete window.data();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    VLSocketClient::instance()->Disconnect();
    ClearCurrentUserInfo();
    // Cleared after the windows are gone, so that nothing they write while closing survives into
    // the next test.
    QSettings settings;
    settings.remove(QStringLiteral("userinfo"));
    settings.remove(QStringLiteral("org_group_list"));
    settings.remove(kLoginRoadBoundKey);
    MessageBoxForm::ResetSeam();
    if (platform) {
        // Requests the deleted windows had under way land first.
        int seen = -1;
        // Ends once 150 ms pass without a new request. Starting from -1 forces at least one wait:
        // with 4 requests, and a fifth arriving during the first wait, seen goes -1, 4, 5 and the
        // loop stops after the second wait.
        while (seen != platform->Requests().size()) {
            seen = platform->Requests().size();
            QTest::qWait(150);
        }
        platform->ClearReplies();
        platform->ClearRequests();
        platform->Control(QStringLiteral("DELETE"), QStringLiteral("/handshakes"));
    }
}

// Call it after ResetClient, which removes the key again; the shorter bound thus lasts for one
// test.
void ShortenLoginRoadBound()
{
    QSettings().setValue(kLoginRoadBoundKey, 2000);
}

QList<QWidget*> MainForms()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<QWidget*> forms;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<MainForm*>(widget)) {
            forms.append(widget);
        }
    }
    return forms;
}

MainFormShowWatch::MainFormShowWatch(std::function<void()> action) : action_(std::move(action))
{
    qApp->installEventFilter(this);
}

MainFormShowWatch::~MainFormShowWatch()
{
    qApp->removeEventFilter(this);
}

bool MainFormShowWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (!fired_ && event->type() == QEvent::Show && qobject_cast<MainForm*>(watched)) {
        // Set before the action runs, so that a main window shown from within the action cannot
        // trigger it a second time.
        fired_ = true;
        action_();
    }
    // The event is passed on, so the window still handles its own show event, after the action.
    return false;
}

LoginForm* OpenLoginWindow()
{
    QPointer<LoginForm> form = OpenLoginForm();
    auto* logo = form->findChild<QLabel*>(QStringLiteral("qrcode_logo_label_"));
    // The window may be destroyed during the wait. The guarded pointer is tested first because the
    // label is its child and dies with it.
    if (!QTest::qWaitFor([&]() { return form && logo->isVisible(); }, 20000)) {
        qWarning("the login window showed no QR code");
        return nullptr;
    }
    return form;
}

QTimer* Timer(QWidget* window, const char* name)
{
    return window->findChild<QTimer*>(QLatin1String(name));
}

QStringList ShownTexts(int type)
{
    QStringList texts;
    for (const MessageBoxForm::Shown& shown : MessageBoxForm::ShownBoxes()) {
        if (shown.type == type) {
            texts.append(shown.text);
        }
    }
    return texts;
}

int RequestCount(vltest::FakePlatform* platform, const QString& path)
{
    return platform->Requests(path).size();
}

bool WaitForRequests(vltest::FakePlatform* platform, const QString& path, int count)
{
    return QTest::qWaitFor([&]() { return RequestCount(platform, path) >= count; }, 20000);
}

QVariantMap SavedUserInfo()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("userinfo"));
    QVariantMap values;
    for (const QString& key : settings.childKeys()) {
        values.insert(key, settings.value(key));
    }
    // The two secrets are read through the secret store, not as plain settings. Missing or empty
    // ones are left out, so the map's keys tell which of them exist.
    for (const QString& secret : {QStringLiteral("sessionid"), QStringLiteral("csrftoken")}) {
        const QVariant value = secret_store::Read(settings, secret);
        if (value.isValid() && !value.toString().isEmpty()) {
            values.insert(secret, value);
        }
    }
    return values;
}

QString CookieValue(const QString& cookie_header, const QString& name)
{
    for (const QString& part : cookie_header.split(QLatin1Char(';'))) {
        const QString pair = part.trimmed();
        // Including the equals sign keeps a longer name with the same beginning from matching. For
        // "a=1; csrftoken=x" the second part is trimmed to "csrftoken=x", and skipping 9 + 1
        // characters leaves "x".
        if (pair.startsWith(name + QLatin1Char('='))) {
            return pair.mid(name.size() + 1);
        }
    }
    return QString();
}

QString DecodeQrcode(const QPixmap& pixmap)
{
    // A scanner needs the quiet zone that the window's white card gives the
    // code on screen.
    QImage framed(pixmap.width() + 80, pixmap.height() + 80, QImage::Format_RGB32);
    framed.fill(Qt::white);
    QPainter painter(&framed);
    painter.drawPixmap(40, 40, pixmap);
    painter.end();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qrcode.png"));
    if (!framed.save(path)) {
        return QString();
    }
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), path});
    // A zbarimg that is not installed, hangs or finds no code gives the same empty result.
    if (!zbar.waitForFinished(20000) || zbar.exitCode() != 0) {
        return QString();
    }
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

QString SaveScreenshot(QWidget* widget, const QString& name)
{
    const QString folder = vltest::BinaryDir() + QStringLiteral("/screenshots/login");
    if (!QDir().mkpath(folder)) {
        return QString();
    }
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    // grab() renders the widget at its current size, so callers set the geometry first. An empty
    // path means that nothing was saved.
    return widget->grab().save(path) ? path : QString();
}

}  // namespace logintest
