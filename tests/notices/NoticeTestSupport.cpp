/*
 * Gives the notice tests one running platform and store, ways to shape the server's replies, a
 * login and a way to save pictures. Prepare does the setup on its first successful call and
 * afterwards returns the same platform, which the reply setters and Mailbox reach through it.
 * LogIntoDemo does not start anything itself, so Prepare has to come first.
 */
#include "NoticeTestSupport.h"

#include "../realtime_store/StoreTestSupport.h"
#include "ClientPlatform.h"
#include "ClientProgram.h"
#include "TestEnvironment.h"
#include "network/NetworkManager.h"
#include "session/CurrentUserInfo.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace noticetest {

namespace {

QTemporaryDir& MailboxFolder()
{
    static QTemporaryDir folder;
    return folder;
}

// First reached inside Prepare, after the platform's own static, so at exit the mailbox is
// destroyed before the platform whose raw pointer it was given.
std::unique_ptr<vltest::ChatMailbox>& MailboxOfPlatform()
{
    static std::unique_ptr<vltest::ChatMailbox> mailbox;
    return mailbox;
}

}  // namespace

// Returns null when the folder or the platform cannot be made, and the next call then tries the
// whole setup again. The reply setters use the result unchecked, so a test should verify it once
// before calling them.
vltest::FakePlatform* Prepare()
{
    static std::unique_ptr<vltest::FakePlatform> platform;
    if (platform)
        return platform.get();
    // Without a session bus the store's password goes to the private settings
    // file at once instead of waiting for a secret store.
    vltest::SetUpClientProgram(QStringLiteral("notices-work"));
    // The statements of every store would drown the test's output.
    QLoggingCategory::setFilterRules(QStringLiteral("vl.store.debug=false"));
    storetest::StartStore();
    storetest::WaitForStore();

    vltest::FakePlatform::Options options;
    options.demo = true;
    if (!MailboxFolder().isValid())
        return nullptr;
    options.chat_mailbox = MailboxFolder().filePath(QStringLiteral("mailbox.jsonl"));
    auto started = vltest::StartClientPlatform(options);
    if (!started)
        return nullptr;
    // Set only after a successful start, so a non-null pointer means that setup got this far.
    platform = std::move(started);
    MailboxOfPlatform() = std::make_unique<vltest::ChatMailbox>(platform.get(), options.chat_mailbox);
    return platform.get();
}

vltest::ChatMailbox* Mailbox()
{
    return Prepare() ? MailboxOfPlatform().get() : nullptr;
}

// Saves the same kind of list that LogIntoDemo gets from the server, with one organization entry
// holding the user, but sends no request.
void SetCurrentUser(int user_id, const QString& nickname)
{
    QJsonObject user{{QStringLiteral("id"), user_id}, {QStringLiteral("nickname"), nickname}};
    QJsonObject organization{{QStringLiteral("id"), 201}, {QStringLiteral("name"), QStringLiteral("org")}};
    SaveCurrentUserInfo(QJsonArray{
        QJsonObject{{QStringLiteral("user"), user}, {QStringLiteral("organization"), organization}}});
}

// Only "portrait_qc" carries the picture's address; "portrait" stays empty. For user 1002 the
// reply answers GET /kquser-brief/1002/.
void SetSenderReply(int user_id, const QString& nickname, const QString& portrait_url)
{
    Prepare()->SetJsonReply(QStringLiteral("GET"), QStringLiteral("/kquser-brief/%1/").arg(user_id), 200,
                            QJsonObject{{QStringLiteral("id"), user_id},
                                        {QStringLiteral("nickname"), nickname},
                                        {QStringLiteral("portrait"), QString()},
                                        {QStringLiteral("portrait_qc"), portrait_url}});
}

// With a status other than 200 the given activity is ignored and an error body is sent instead.
void SetActivityReply(int activity_id, const QJsonObject& activity, int status)
{
    const QJsonObject body =
        status == 200 ? activity : QJsonObject{{QStringLiteral("detail"), QStringLiteral("error")}};
    Prepare()->SetJsonReply(QStringLiteral("GET"), QStringLiteral("/kqactivity-list/%1/").arg(activity_id),
                            status, body);
}

void SetCircleReply(int group_id, const QString& name, int status)
{
    const QJsonObject body =
        status == 200 ? QJsonObject{{QStringLiteral("id"), group_id}, {QStringLiteral("name"), name}}
                      : QJsonObject{{QStringLiteral("detail"), QStringLiteral("error")}};
    Prepare()->SetJsonReply(QStringLiteral("GET"), QStringLiteral("/kqgroup/%1/").arg(group_id), status,
                            body);
}

// Returns the address of a plain 96 x 96 picture, ready to be passed to SetSenderReply as the
// portrait.
QString PutPortrait(const QString& name, const QColor& color)
{
    QImage image(96, 96, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file suffix to derive it from.
    image.save(&buffer, "PNG");
    const QString path = QStringLiteral("portraits/") + name + QStringLiteral(".png");
    Prepare()->PutFile(path, bytes, QStringLiteral("image/png"));
    return Prepare()->FileUrl(path);
}

namespace {

// Waits for the reply and gives its body; empty on an error.
QByteArray Finish(QNetworkReply* reply)
{
    // A reply that has already finished will not emit the signal again, and waiting for it would
    // use up the full 20 seconds.
    if (!reply->isFinished())
        QSignalSpy(reply, &QNetworkReply::finished).wait(20000);
    const QByteArray body = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    reply->deleteLater();
    return body;
}

}  // namespace

bool LogIntoDemo()
{
    NetworkManager* network = NetworkManager::instance();
    QNetworkReply* csrf = network->GetCsrftoken();
    Finish(csrf);
    QNetworkReply* login = network->AccountLogin(QStringLiteral("demo"), QStringLiteral("demo123456"));
    // Finish is not used here because it returns only the body, while the login is judged by its
    // status.
    if (!login->isFinished())
        QSignalSpy(login, &QNetworkReply::finished).wait(20000);
    const int status = login->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    login->deleteLater();
    // Success is the redirect itself. A 200 counts as a failed login, and so does no response at
    // all, where the missing attribute reads as 0.
    if (status != 302)
        return false;
    // A failed request gives an empty body, which parses to an empty array and ends in the false
    // below.
    const QJsonArray organisations = QJsonDocument::fromJson(Finish(network->GetMyOrgList())).array();
    if (organisations.isEmpty())
        return false;
    SaveCurrentUserInfo(organisations);
    return GetCurrentUserInfo().id != 0;
}

bool WaitForReplies(QWidget* widget)
{
    return vltest::WaitForReplies(widget);
}

// Returns the path of the saved picture, or an empty string when the folder or the file cannot be
// written, so callers test for an empty result. A picture of the same name is replaced.
QString SaveScreenshot(QWidget* widget, const QString& name)
{
    const QString folder = vltest::BinaryDir() + QStringLiteral("/screenshots/notices");
    if (!QDir().mkpath(folder))
        return QString();
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    return widget->grab().save(path) ? path : QString();
}

}  // namespace noticetest
