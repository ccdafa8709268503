#pragma once

#include "FakePlatform.h"
#include "model/VLFavo.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class FavoGroupItemWidget;
class ListForm;
class MainForm;
class QWidget;

namespace mwtest {

constexpr int kUserId = 42;

// The client's identity, meta types, the UI font fallback, the database
// password setting and the local message store on its own thread, as
// start-up makes them.
void StartClientServices();

// Logs the demo account in on the login road and saves the session the way
// the login window does. False when a step failed.
bool LogInDemoUser();
// The same for any account of the demo data set.
bool LogInUser(const QString& account, const QString& password);

// A scripted server's records: a membership of user kUserId in an
// organisation, and a followed entry.
QJsonObject Membership(int membership_id, int organization_id, const QString& name = QString());
QJsonObject Favo(int favo_id, int group_id, int organization_id, const QString& name = QString(),
                 const QString& type = QStringLiteral("group"));
// Memberships of the given organisations, the first one current.
QJsonArray Memberships(const QList<int>& organization_ids);

// Saves the session of user kUserId from an organisation-list reply (its
// first element is the current membership) with a session id valid until
// `expiry`.
void SaveSession(const QJsonArray& memberships,
                 const QDateTime& expiry = QDateTime::currentDateTime().addDays(1));
// Sets the scripted replies of both list requests.
void SetListReplies(vltest::FakePlatform* platform, const QJsonArray& memberships, const QJsonArray& favos);
// Removes the reply cache, as an interactive login does.
void ClearListCache();

// Marks every first-run tip as read for the user, so that no tip lies over
// a main window a test drives. SaveSession and LogInDemoUser do it for
// their users.
void DismissGuidance(int user_id);

// The rows of a circle list: "H<organisation id>" for a header, the circle
// id for a circle row.
QStringList RowTexts(const ListForm* list);

// The row of a followed circle in the content widget's lists, or null.
FavoGroupItemWidget* RowOf(const QWidget* content, int group_id);
// The unread badge of that row as it shows; empty when hidden or when
// there is no such row.
QString Badge(const QWidget* content, int group_id);

// Xvfb runs no window manager, so showMaximized only records the state; this
// also gives the window the screen's available geometry (at least the
// window's minimum size). False when the window did not get there.
bool ShowMaximizedOnScreen(QWidget* window);

// The main window as the login window opens it, registered and filling the
// screen. Null when it did not get there.
std::unique_ptr<MainForm> OpenMainWindow();

// Waits until the window's circle page shows that circle, its first page of
// activities has come and no picture is being fetched; false when it did not.
bool WaitForCirclePage(MainForm* window, int group_id);

// Saves a picture of the widget as <build tree>/screenshots/mainwindow/<name>.png.
QString SaveScreenshot(QWidget* widget, const QString& name);
QString ScreenshotFolder();

// Returns once the local message store has run every operation emitted
// before, with its answers delivered here.
void WaitForStore();

// Waits, up to 30 seconds, until `ready` holds; false when it did not.
bool WaitUntil(const std::function<bool()>& ready);

}  // namespace mwtest
