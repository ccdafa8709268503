#pragma once

#include "FakePlatform.h"
#include "model/VLOrganization.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

class QWidget;

namespace orgtest {

// The demo platform's organisations and their users (tests/fakeplatform).
constexpr int kQinghe = 201;  // the demo user is its super administrator
constexpr int kXinghe = 202;  // the demo user is an administrator there
const QString kPassword = QStringLiteral("demo123456");

// The client's services and the demo platform, the demo user logged in.
std::unique_ptr<vltest::FakePlatform> StartDemo();
// Starts the demo data afresh (a restart forgets what tests changed) and
// logs the account in. False when a step failed.
bool RestartDemo(vltest::FakePlatform* platform, const QString& account = QStringLiteral("demo"));

// The organisation as the platform describes it to the logged-in user.
VLOrganization Organization(vltest::FakePlatform* platform, int id);
// A GET of the API path (with query) as the logged-in user; its JSON body.
QJsonValue Get(vltest::FakePlatform* platform, const QString& path_and_query);

// A folder of its own in the sandbox's temporary folder, empty.
QString NewFolder(const QString& name);
// A PNG icon of one colour in a folder of its own; `key` gets its storage
// key on the platform ("org-portrait/" and its MD5). Empty on failure.
QString MakeIcon(const QString& name, const QColor& colour, QString* key);
// Runs tests/organization/<script> with Debian's python3 (openpyxl and
// XlsxWriter); false, with its output as a warning, when it fails.
bool RunPython(const QString& script, const QStringList& arguments);

// The texts of the message boxes shown since the seam was last reset.
QStringList ShownTexts();

// Saves <build tree>/screenshots/organization/<name>.png; its path, empty on failure.
QString SaveScreenshot(QWidget* widget, const QString& name);

// Receives the URLs the program asks the desktop to open
// (QDesktopServices::setUrlHandler with the slot "Open").
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void Open(const QUrl& url) { urls.append(url); }
};

}  // namespace orgtest
