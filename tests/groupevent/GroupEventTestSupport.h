#pragma once

#include "FakePlatform.h"
#include "model/VLFavo.h"
#include "model/VLGroupEvent.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

class GroupEventForm;
class QWidget;

namespace getest {

// Catches the URLs the client opens in the browser (QDesktopServices), for as
// long as it lives.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    explicit UrlCatcher(const QString& scheme);
    ~UrlCatcher() override;

    QStringList opened;

public slots:
    void Open(const QUrl& url) { opened.append(url.toString()); }

private:
    QString scheme_;
};

// Circles of the local platform's demo: the demo user owns 301 (an event with
// fees, early-bird prices and 53 registrations) and is a member of 302 (an
// event with fees), 303 (an event without fees) and 311 (no event).
constexpr int kOwnedCircle = 301;
constexpr int kMemberCircle = 302;
constexpr int kFreeEventCircle = 303;
constexpr int kCircleWithoutEvent = 311;
constexpr int kOwnedEventId = 41;
constexpr int kOwnedRegistrations = 53;

// The client's identity and meta types, the demo platform started and the
// demo user logged in. Null when a step failed.
std::unique_ptr<vltest::FakePlatform> StartDemoAndLogIn();
// Logs the demo user in again, after the platform restarted.
bool LogInDemoUser();

// A demo circle as the circle page hands it to the event page.
VLFavoGroup DemoCircle(int id);

// The full event of a demo circle as its owner reads it.
VLGroupEvent FetchEvent(int circle);

// The public data of a demo circle's event, as a member reads it.
QJsonObject FetchBasicInfo(int circle);

// The bodies of the platform's recorded requests of one path.
QList<QJsonObject> RequestBodies(const vltest::FakePlatform* platform, const QString& path);

// Shows a page at the size the overlay gives it and waits until it is
// exposed.
bool ShowPage(QWidget* page);

// Shows the page, loads it for a demo circle as the overlay does and waits
// until the page of the reply is shown.
bool OpenEventPage(GroupEventForm* form, const VLFavoGroup& circle);
bool OpenEventPage(GroupEventForm* form, int circle);

// Saves a picture of the widget as <build tree>/screenshots/groupevent/
// <name>[@<scale>x].png; the scale is QT_SCALE_FACTOR when it is set.
QString SaveScreenshot(QWidget* widget, const QString& name);

}  // namespace getest
