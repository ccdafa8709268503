/*
 * Shared steps for the organisation tests: bringing up the demo platform with a logged-in user,
 * asking it questions past the forms, and preparing files. StartDemo comes first, since
 * RestartDemo and Get work on the platform it returns and on the client's network manager.
 * Organization builds on Get, and MakeIcon on NewFolder. Failures come back as null, false or
 * empty values, so the calling test has to check them.
 */
#include "OrgTestSupport.h"

#include "ClientPlatform.h"
#include "MainWindowTestSupport.h"
#include "TestEnvironment.h"
#include "network/NetworkManager.h"
#include "session/CurrentUserInfo.h"
#include "widgets/MessageBoxForm.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QWidget>

namespace orgtest {

std::unique_ptr<vltest::FakePlatform> StartDemo()
{
    mwtest::StartClientServices();
    auto platform = vltest::StartDemoClientPlatform();
    if (!platform || !mwtest::LogInDemoUser()) {
        return nullptr;
    }
    return platform;
}

bool RestartDemo(vltest::FakePlatform* platform, const QString& account)
{
    if (!platform->Restart()) {
        return false;
    }
    // Drops what the client remembers of the previous user before the next login, which may be for
    // another account.
    ClearCurrentUserInfo();
    return mwtest::LogInUser(account, kPassword);
}

QJsonValue Get(vltest::FakePlatform* platform, const QString& path_and_query)
{
    QNetworkReply* reply = NetworkManager::instance()->GetUrl(QUrl(platform->ApiRoot() + path_and_query));
    // The spy is connected before the state is checked, so a reply finishing in between is not
    // missed. After 20 seconds without an answer the result is a null value.
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!reply->isFinished() && !finished.wait(20000)) {
        return QJsonValue();
    }
    const QJsonDocument document = QJsonDocument::fromJson(reply->readAll());
    reply->deleteLater();
    // A body that is not JSON ends up as an empty object, and toArray() on that gives an empty
    // array.
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

VLOrganization Organization(vltest::FakePlatform* platform, int id)
{
    for (const QJsonValue& entry : Get(platform, QStringLiteral("kqorg-mine-organization/")).toArray()) {
        const VLOrganization organization(entry.toObject().value(QLatin1String("organization")).toObject());
        if (organization.id == id) {
            return organization;
        }
    }
    // An id missing from the user's own list still gives an organisation, with nothing but the id
    // filled in.
    VLOrganization unknown;
    unknown.id = id;
    return unknown;
}

QString NewFolder(const QString& name)
{
    QDir folder(QDir::tempPath() + QStringLiteral("/") + name);
    // Clears what an earlier run left under the same name, so callers may compare the complete
    // listing.
    folder.removeRecursively();
    return QDir().mkpath(folder.path()) ? folder.path() : QString();
}

QString MakeIcon(const QString& name, const QColor& colour, QString* key)
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(colour);
    const QString path =
        NewFolder(QStringLiteral("icon-") + name) + QStringLiteral("/") + name + QStringLiteral(".png");
    // The key is hashed from the bytes read back from disk, not from the image in memory, because
    // the PNG encoding decides the MD5.
    QFile file(path);
    if (!image.save(path) || !file.open(QIODevice::ReadOnly)) {
        return QString();
    }
    *key = QStringLiteral("org-portrait/") +
           QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex());
    return path;
}

bool RunPython(const QString& script, const QStringList& arguments)
{
    QProcess python;
    // Merging the channels puts Python's tracebacks, written to stderr, into the warning below.
    python.setProcessChannelMode(QProcess::MergedChannels);
    python.start(
        QStringLiteral("/usr/bin/python3"),
        QStringList{vltest::SourceDir() + QStringLiteral("/tests/organization/") + script} + arguments);
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        qWarning("%s", python.readAll().constData());
        return false;
    }
    return true;
}

QStringList ShownTexts()
{
    QStringList texts;
    for (const MessageBoxForm::Shown& shown : MessageBoxForm::ShownBoxes()) {
        texts.append(shown.text);
    }
    return texts;
}

QString SaveScreenshot(QWidget* widget, const QString& name)
{
    const QString folder = vltest::BinaryDir() + QStringLiteral("/screenshots/organization");
    if (!QDir().mkpath(folder)) {
        return QString();
    }
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    // grab() renders the widget itself, so windows lying over it do not get into the picture.
    return widget->grab().save(path) ? path : QString();
}

}  // namespace orgtest
