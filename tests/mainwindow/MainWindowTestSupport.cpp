/*
 * Brings the client up inside a test program, gives it a session, opens the main window and reads
 * back what its lists show. StartClientServices comes first, because the settings names, the meta
 * types and the store's thread are what the rest builds on. The session then comes either from
 * LogInUser, which talks to a running server, or from SaveSession, which takes ready-made records;
 * both end in saved cookies, saved user info and dismissed tips. The window waits run the event
 * loop until a state holds or a deadline passes.
 */
#include "MainWindowTestSupport.h"

#include "TestEnvironment.h"
#include "app/UiFontFallback.h"
#include "circles/FavoGroupItemWidget.h"
#include "circles/GroupContentForm.h"
#include "common/GuidanceFlags.h"
#include "common/MetaTypes.h"
#include "common/SignalForwarder.h"
#include "common/constants/AppConstants.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/MainFormContentWidget.h"
#include "mainwindow/OrgGroupListCache.h"
#include "network/NetworkManager.h"
#include "organization/GroupHeaderWidget.h"
#include "realtime/store/DatabaseManager.h"
#include "session/CurrentUserInfo.h"
#include "widgets/WidgetAccessHelper.h"
#include "widgets/image/ImageLoader.h"
#include "widgets/list/ListForm.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QMutex>
#include <QNetworkCookie>
#include <QNetworkReply>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace mwtest {

namespace {

// The names are passed in, so the result does not depend on what QCoreApplication holds. QSettings
// can be neither copied nor moved; returning it by value works because C++17 builds it directly in
// the caller.
QSettings AppSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName, kApplicationName);
}

bool WaitFinished(QNetworkReply* reply)
{
    if (!reply) {
        return false;
    }
    // A reply that has already finished will not emit the signal again, so waiting on it would use
    // up the 20 seconds and report a failure.
    if (!reply->isFinished()) {
        QSignalSpy spy(reply, &QNetworkReply::finished);
        if (!spy.wait(20000)) {
            return false;
        }
    }
    return reply->error() == QNetworkReply::NoError;
}

}  // namespace

void StartClientServices()
{
    QCoreApplication::setOrganizationName(kOrganizationName);
    QCoreApplication::setApplicationName(kApplicationName);
    QCoreApplication::setApplicationVersion(kApplicationVersion);
    // No session bus: secrets take the settings road.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    RegisterMetaTypes();
    InstallUiFontFallback();
    // Written before the store is told to initialise, so the value is in place whenever the
    // store's thread gets to that work.
    AppSettings().setValue(QStringLiteral("database/password"), QStringLiteral("main window tests"));
    SignalForwarder::instance();
    emit DatabaseManager::instance()->InitDatabaseSignal();
    // The emit above only queues the initialisation on the store's thread; without this wait a
    // test could run before it is done.
    WaitForStore();
}

bool LogInDemoUser()
{
    return LogInUser(QStringLiteral("demo"), QStringLiteral("demo123456"));
}

bool LogInUser(const QString& account, const QString& password)
{
    NetworkManager* network = NetworkManager::instance();
    // The token request has to finish before the login is sent, and the steps after it need the
    // login's session, so each reply is awaited in turn.
    if (!WaitFinished(network->GetCsrftoken())) {
        return false;
    }
    QNetworkReply* login = network->AccountLogin(account, password);
    // Success is recognised by the redirect alone: a reply with status 200 and no network error
    // still counts as a refused login.
    if (!WaitFinished(login) || login->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 302) {
        return false;
    }
    QNetworkReply* organisations = network->GetMyOrgList();
    if (!WaitFinished(organisations)) {
        return false;
    }
    const QJsonArray list = QJsonDocument::fromJson(organisations->readAll()).array();
    if (list.isEmpty()) {
        return false;
    }
    SaveSessionCookies(network->GetCookies());
    SaveCurrentUserInfo(list);
    DismissGuidance(GetCurrentUserInfo().id);
    return GetCurrentUserInfo().id != 0;
}

QJsonObject Membership(int membership_id, int organization_id, const QString& name)
{
    const QString org_name = name.isEmpty() ? QStringLiteral("机构%1").arg(organization_id) : name;
    return QJsonObject{
        {QStringLiteral("id"), membership_id},
        {QStringLiteral("type"), 3},
        {QStringLiteral("name"), QStringLiteral("测试用户")},
        {QStringLiteral("user"), QJsonObject{{QStringLiteral("id"), kUserId},
                                             {QStringLiteral("nickname"), QStringLiteral("测试用户")}}},
        {QStringLiteral("organization"),
         QJsonObject{{QStringLiteral("id"), organization_id}, {QStringLiteral("name"), org_name}}},
    };
}

QJsonObject Favo(int favo_id, int group_id, int organization_id, const QString& name, const QString& type)
{
    QJsonObject entity{{QStringLiteral("id"), group_id},
                       {QStringLiteral("name"), name.isEmpty() ? QStringLiteral("圈%1").arg(group_id) : name},
                       {QStringLiteral("description"), QStringLiteral("简介%1").arg(group_id)}};
    if (organization_id != 0) {
        entity.insert(QStringLiteral("organization"), QJsonObject{{QStringLiteral("id"), organization_id}});
    } else {
        // An entry without an organisation carries the key with an explicit JSON null; the key is
        // not left out.
        entity.insert(QStringLiteral("organization"), QJsonValue());
    }
    return QJsonObject{
        {QStringLiteral("id"), favo_id}, {QStringLiteral("type"), type}, {QStringLiteral("entity"), entity}};
}

QJsonArray Memberships(const QList<int>& organization_ids)
{
    QJsonArray list;
    for (int id : organization_ids) {
        // Membership ids are offset from organisation ids, so organisation 7 gets membership 5007
        // and a mix-up of the two ids shows in a test.
        list.append(Membership(5000 + id, id));
    }
    return list;
}

void SaveSession(const QJsonArray& memberships, const QDateTime& expiry)
{
    // Cleared first so that nothing of an earlier test's user stays beside the new records.
    ClearCurrentUserInfo();
    SaveCurrentUserInfo(memberships);
    QNetworkCookie session("sessionid", "main-window-test-session");
    // A moment in the past is accepted too and yields a session whose cookie has already expired.
    session.setExpirationDate(expiry);
    SaveSessionCookies({session});
    DismissGuidance(kUserId);
}

void SetListReplies(vltest::FakePlatform* platform, const QJsonArray& memberships, const QJsonArray& favos)
{
    platform->SetJsonReply(QStringLiteral("GET"), QStringLiteral("/kqorg-mine-organization/"), 200,
                           memberships);
    platform->SetJsonReply(QStringLiteral("GET"), QStringLiteral("/kqmyfavo-v1.7.0/"), 200, favos);
}

void DismissGuidance(int user_id)
{
    for (const QString& tip : guidance_flags::kTipNames) {
        guidance_flags::Dismiss(user_id, tip);
    }
}

void ClearListCache()
{
    // Removing a group's name takes every key below it along.
    AppSettings().remove(org_group_list::kGroup);
}

// Rows come in list order, whether visible or not, and items of other types are skipped. A header
// of organisation 3 followed by circles 11 and 12 gives "H3", "11", "12".
QStringList RowTexts(const ListForm* list)
{
    QStringList rows;
    for (const ListFormItemWidget* item : list->item_widget_list_) {
        if (const auto* header = qobject_cast<const GroupHeaderWidget*>(item)) {
            rows.append(QStringLiteral("H") + QString::number(header->Organization().id));
        } else if (const auto* row = qobject_cast<const FavoGroupItemWidget*>(item)) {
            rows.append(QString::number(row->favo_.entity.id));
        }
    }
    return rows;
}

FavoGroupItemWidget* RowOf(const QWidget* content, int group_id)
{
    // The organisation list is searched first, so a circle present in both lists yields its row
    // there.
    for (const char* name : {"org_group_list_form_", "normal_group_list_form_"}) {
        const auto* list = content->findChild<ListForm*>(QLatin1String(name));
        for (ListFormItemWidget* item : list->item_widget_list_) {
            auto* row = qobject_cast<FavoGroupItemWidget*>(item);
            if (row && row->favo_.entity.id == group_id) {
                return row;
            }
        }
    }
    return nullptr;
}

QString Badge(const QWidget* content, int group_id)
{
    // A moved row is shown by its list's layout a moment later: its badge
    // counts as shown when it is not hidden within the row.
    const FavoGroupItemWidget* row = RowOf(content, group_id);
    const QLabel* badge = row ? row->findChild<QLabel*>(QStringLiteral("badge_label_")) : nullptr;
    return !badge || badge->isHidden() ? QString() : badge->text();
}

bool ShowMaximizedOnScreen(QWidget* window)
{
    window->showMaximized();
    if (!QTest::qWaitForWindowExposed(window, 20000)) {
        return false;
    }
    // As a window manager would: the native window changes, the widget's
    // maximised state stays.
    const QRect available = window->screen()->availableGeometry();
    // Each dimension takes the larger value: 1280x720 available with a minimum of 1366x700 gives
    // 1366x720. Asking for less than the minimum could leave the wait below without a match.
    const QRect target(available.topLeft(), available.size().expandedTo(window->minimumSize()));
    window->windowHandle()->setGeometry(target);
    QDeadlineTimer deadline(20000);
    // The new geometry reaches the widget through window system events, so the loop has to let
    // them run.
    while (window->geometry() != target && !deadline.hasExpired()) {
        QTest::qWait(10);
    }
    return window->isMaximized() && window->geometry() == target;
}

std::unique_ptr<MainForm> OpenMainWindow()
{
    auto window = std::make_unique<MainForm>();
    // Registered before it is shown, so code that runs during the first show can already find the
    // main form. The caller owns the window and has to clear this registration when the window
    // goes.
    WidgetAccessHelper::instance()->SetMainForm(window.get());
    if (!ShowMaximizedOnScreen(window.get())) {
        return nullptr;
    }
    return window;
}

bool WaitForCirclePage(MainForm* window, int group_id)
{
    const GroupContentForm* page = window->content_widget()->group_content_form();
    return QTest::qWaitFor(
        [page, group_id]() {
            // The circle's id alone is not enough, as its activities and pictures may still be
            // under way. The image loader is shared, so a fetch for another part of the window
            // holds this back too.
            return page->favo_.entity.id == group_id && !page->paging().request_in_flight() &&
                   ImageLoader::instance()->PendingRequestCount() == 0;
        },
        20000);
}

QString ScreenshotFolder()
{
    const QString folder = vltest::BinaryDir() + QStringLiteral("/screenshots/mainwindow");
    QDir().mkpath(folder);
    return folder;
}

QString SaveScreenshot(QWidget* widget, const QString& name)
{
    const QString path = ScreenshotFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
    // An empty result means the picture could not be written; an existing file of that name is
    // replaced.
    return widget->grab().save(path) ? path : QString();
}

bool WaitUntil(const std::function<bool()>& ready)
{
    QDeadlineTimer deadline(30000);
    // The condition is tested before the deadline, so one that already holds returns without
    // running the event loop, and a change during the last pause still counts.
    while (!ready()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QTest::qWait(20);
    }
    return true;
}

void WaitForStore()
{
    // The empty call is queued behind the work already posted to the store's thread, and blocks
    // until its turn comes. Called from that thread itself it would deadlock.
    QMetaObject::invokeMethod(
        DatabaseManager::instance(), [] {}, Qt::BlockingQueuedConnection);
    // The store's answers are queued for this thread by now; this delivers them without a further
    // wait.
    QCoreApplication::sendPostedEvents();
}

}  // namespace mwtest
