/*
 * Starts the demo platform with a logged-in user and gives the group event tests blocking access
 * to its data and pages. The fetch helpers use the client's own NetworkManager and run an event
 * loop until the reply finished, so they need the login from StartDemoAndLogIn first. Their
 * requests reach the same platform as the client's, so a test should clear or count its requests
 * with that in mind.
 */
#include "GroupEventTestSupport.h"

#include "ClientPlatform.h"
#include "TestEnvironment.h"
#include "app/UiFontFallback.h"
#include "common/MetaTypes.h"
#include "common/constants/AppConstants.h"
#include "groupevent/GroupEventDetailForm.h"
#include "groupevent/GroupEventForm.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "session/CurrentUserInfo.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace getest {

namespace {

// The reply's body once it finished without an error; empty otherwise.
QByteArray Await(QNetworkReply* reply, int* status = nullptr)
{
    const ReplyRelease release(reply);
    // A reply that already finished does not emit the signal again, so waiting for it would use up
    // the whole 20 seconds. On a timeout the status is left as the caller set it.
    if (!reply->isFinished() && !QSignalSpy(reply, &QNetworkReply::finished).wait(20000))
        return QByteArray();
    if (status)
        *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return reply->readAll();
}

}  // namespace

UrlCatcher::UrlCatcher(const QString& scheme) : scheme_(scheme)
{
    // Qt calls the handler by its method name, so Open has to stay a slot with exactly this name.
    QDesktopServices::setUrlHandler(scheme, this, "Open");
}

UrlCatcher::~UrlCatcher()
{
    // Qt keeps only a pointer to the handler, which must be withdrawn before the object is gone.
    QDesktopServices::unsetUrlHandler(scheme_);
}

std::unique_ptr<vltest::FakePlatform> StartDemoAndLogIn()
{
    // Set first, because QSettings finds its storage by these two names.
    QCoreApplication::setOrganizationName(kOrganizationName);
    QCoreApplication::setApplicationName(kApplicationName);
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");  // secrets take the settings road
    RegisterMetaTypes();
    InstallUiFontFallback();
    auto platform = vltest::StartDemoClientPlatform();
    if (!platform || !LogInDemoUser())
        return nullptr;
    return platform;
}

bool LogInDemoUser()
{
    NetworkManager* network = NetworkManager::instance();
    Await(network->GetCsrftoken());
    int status = 0;
    Await(network->AccountLogin(QStringLiteral("demo"), QStringLiteral("demo123456")), &status);
    // A successful login answers with a redirect, so 302 counts as success here and 200 does not.
    if (status != 302)
        return false;
    const QJsonArray organisations = QJsonDocument::fromJson(Await(network->GetMyOrgList())).array();
    SaveCurrentUserInfo(organisations);
    return GetCurrentUserInfo().id != 0;
}

VLFavoGroup DemoCircle(int id)
{
    // A missing or unreadable answer leaves the name empty and the owner 0, which is no logged-in
    // user's id.
    const QJsonObject detail =
        QJsonDocument::fromJson(Await(NetworkManager::instance()->GetGroupDetailInfo(id))).object();
    VLFavoGroup circle;
    circle.id = id;
    circle.name = detail.value(QStringLiteral("name")).toString();
    circle.owner = detail.value(QStringLiteral("owner")).toObject().value(QStringLiteral("id")).toInt();
    return circle;
}

VLGroupEvent FetchEvent(int circle)
{
    const QJsonObject reply =
        QJsonDocument::fromJson(Await(NetworkManager::instance()->GetGroupEvent(circle))).object();
    return VLGroupEvent(reply.value(QStringLiteral("event")).toObject());
}

QJsonObject FetchBasicInfo(int circle)
{
    const QJsonObject reply =
        QJsonDocument::fromJson(Await(NetworkManager::instance()->GetGroupEventBasicInfo(circle))).object();
    return reply.value(QStringLiteral("event")).toObject();
}

QList<QJsonObject> RequestBodies(const vltest::FakePlatform* platform, const QString& path)
{
    // A body that is not a JSON object becomes an empty object, so the list keeps one entry per
    // request.
    QList<QJsonObject> bodies;
    for (const vltest::ReceivedRequest& request : platform->Requests(path))
        bodies.append(QJsonDocument::fromJson(request.body).object());
    return bodies;
}

bool ShowPage(QWidget* page)
{
    page->resize(1280, 800);
    page->show();
    return QTest::qWaitForWindowExposed(page);
}

bool OpenEventPage(GroupEventForm* form, const VLFavoGroup& circle)
{
    form->SetCurrentGroup(circle);
    if (!ShowPage(form))
        return false;
    // The load is recognised by a different current page or a new editor. A reload that changes
    // neither runs into the 10 second limit and returns false.
    QWidget* before = form->currentWidget();
    GroupEventDetailForm* editor = form->detail_form();
    form->LoadGroupEvent();
    return QTest::qWaitFor([&]() { return form->currentWidget() != before || form->detail_form() != editor; },
                           10000);
}

bool OpenEventPage(GroupEventForm* form, int circle)
{
    return OpenEventPage(form, DemoCircle(circle));
}

QString SaveScreenshot(QWidget* widget, const QString& name)
{
    const QString folder = vltest::BinaryDir() + QStringLiteral("/screenshots/groupevent");
    if (!QDir().mkpath(folder))
        return QString();
    const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
    const QString suffix =
        scale.isEmpty() ? QString() : QStringLiteral("@") + QString::fromLatin1(scale) + QLatin1Char('x');
    const QString path = folder + QLatin1Char('/') + name + suffix + QStringLiteral(".png");
    return widget->grab().save(path) ? path : QString();
}

}  // namespace getest
