#pragma once

#include "ClientPlatform.h"
#include "FakePlatform.h"
#include "WidgetHelpers.h"

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtGlobal>

#include <functional>
#include <memory>

class LoginForm;
class QLineEdit;
class QTimer;
class QWidget;

// What the login tests share: the demo platform, a clean client between
// tests, the windows on screen, the boxes shown and the log.
namespace logintest {

// Configures the application as start-up does (identity, meta types, style
// sheet) and keeps the session secrets in the settings: there is no secret
// store to ask here. Idempotent.
void PrepareApplication();

// Deletes every login and main window, forgets the session and the saved
// settings groups, puts the login road's bound back to its default, and
// clears the message-box seam and the platform's requests and replies.
void ResetClient(vltest::FakePlatform* platform);

// Shortens the bound on every request of the login road to 2 s, so a test of
// a silent server does not wait the product's 20 s (still long enough for a
// program's first TLS handshake on a busy machine).
void ShortenLoginRoadBound();

// Every login window that exists and is not being deleted.
QList<LoginForm*> LoginForms();

// Opens a login window as start-up does and waits until its first QR code is
// shown; null on time-out.
LoginForm* OpenLoginWindow();

QTimer* Timer(QWidget* window, const char* name);

// The texts of the toasts (type 1) and questions (type 0) shown since the
// last ResetClient, in order.
QStringList ShownTexts(int type);

// Waits until the platform has received at least `count` requests of the path.
bool WaitForRequests(vltest::FakePlatform* platform, const QString& path, int count = 1);
int RequestCount(vltest::FakePlatform* platform, const QString& path);

// Every key of the settings group "userinfo", the secrets included, as the
// next start would read them.
QVariantMap SavedUserInfo();

// The value of one cookie in a Cookie header; empty when absent.
QString CookieValue(const QString& cookie_header, const QString& name);

// The demo platform's session id of a user.
using vltest::DemoSessionId;

// The text of a QR-code picture, read by zbarimg; empty when unreadable.
QString DecodeQrcode(const QPixmap& pixmap);

// Saves a picture of the widget as <build tree>/screenshots/login/<name>.png.
QString SaveScreenshot(QWidget* widget, const QString& name);

// Every main window that exists and is not being deleted.
QList<QWidget*> MainForms();

// Runs `action` when the first main window is shown while it lives: the
// moment at which the login has done everything it does before the window.
class MainFormShowWatch : public QObject {
public:
    explicit MainFormShowWatch(std::function<void()> action);
    ~MainFormShowWatch() override;
    bool Fired() const { return fired_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> action_;
    bool fired_ = false;
};

}  // namespace logintest
