/*
 * Gives the activity tests one local platform, a main window, records and feed windows to work
 * with. Prepare comes first: it logs in, and the fetch functions then ask that platform through
 * the shared NetworkManager. The platform and the main window are static and last for the whole
 * program, so what one test changes on the platform is seen by the next. FeedWindow takes its
 * width from the main window, and the Wait functions run the event loop until outstanding work is
 * done or time is up.
 */
#include "ActivitiesTestSupport.h"

#include "ClientPlatform.h"
#include "ClientProgram.h"
#include "TestEnvironment.h"
#include "activities/ActivityItemWidget.h"
#include "media/MpvObject.h"
#include "media/VLAudioPlayManager.h"
#include "model/VLPage.h"
#include "network/NetworkManager.h"
#include "session/CurrentUserInfo.h"
#include "widgets/WidgetAccessHelper.h"
#include "widgets/image/ImageLoader.h"
#include "widgets/list/ListForm.h"

#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace activitytest {

namespace {

// Holds null until Prepare has logged in and filled it, which is why MainWindow() can return null.
std::unique_ptr<QWidget>& MainWindowHolder()
{
    static std::unique_ptr<QWidget> window;
    return window;
}

QByteArray FetchBody(QNetworkReply* reply)
{
    // A finished reply does not emit the signal again, so waiting for it would take the full 20
    // seconds.
    if (!reply->isFinished())
        QSignalSpy(reply, &QNetworkReply::finished).wait(20000);
    // Deletion waits for the event loop, so the reply can still be read on the next line.
    reply->deleteLater();
    return reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
}

}  // namespace

vltest::FakePlatform* Prepare()
{
    static std::unique_ptr<vltest::FakePlatform> platform;
    if (platform)
        return platform.get();
    vltest::SetUpClientProgram(QStringLiteral("activities-work"));
    QLoggingCategory::setFilterRules(
        QStringLiteral("vl.widgets.debug=false\nvl.media.debug=false\nvl.activities.debug=false"));

    auto started = vltest::StartDemoClientPlatform();
    // The platform is kept only once the login has worked. Until then `started` owns it, so a
    // failure destroys it and the next call begins anew.
    if (!started || !vltest::LogIntoDemo())
        return nullptr;
    platform = std::move(started);

    auto& main_window = MainWindowHolder();
    main_window = std::make_unique<QWidget>();
    main_window->resize(kMainWindowWidth, 1080);
    WidgetAccessHelper::instance()->SetMainForm(main_window.get());
    return platform.get();
}

QWidget* MainWindow()
{
    return MainWindowHolder().get();
}

VLActivity FetchActivity(int activity_id)
{
    // A failed request gives an empty body, which parses to an empty object; callers tell this by
    // the record's id of 0.
    const QJsonObject object =
        QJsonDocument::fromJson(FetchBody(NetworkManager::instance()->GetActivityInfo(activity_id))).object();
    return VLActivity(object);
}

QVector<VLActivity> FetchFeed(int group)
{
    QVector<VLActivity> feed;
    // Pages count from 1 and an empty `next` ends the feed. The bound stops the loop after 99
    // pages should `next` never be empty.
    for (int page = 1; page < 100; ++page) {
        const VLActivityPage reply(
            QJsonDocument::fromJson(FetchBody(NetworkManager::instance()->GetActivityList(group, page)))
                .object());
        feed += reply.results;
        if (reply.next.isEmpty())
            break;
    }
    return feed;
}

VLActivity ActivityFrom(const QJsonObject& json)
{
    return VLActivity(json);
}

FeedWindow::FeedWindow(int height) : window_(std::make_unique<QWidget>())
{
    window_->setObjectName(QStringLiteral("feed_window_"));
    window_->setStyleSheet(QStringLiteral("#feed_window_{background:#F5F5F5;}"));
    // 1920 - 744 = 1176, so the fallback gives the same width when Prepare has not made the main
    // window.
    const int width = MainWindow() ? MainWindow()->width() - 744 : 1176;
    window_->resize(width, height);
    list_ = new ListForm(window_.get());
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    window_->show();
    if (!QTest::qWaitForWindowExposed(window_.get()))
        qWarning("the feed window was not shown");
}

// The layout made the list a child of the window, so destroying window_ deletes it too.
FeedWindow::~FeedWindow() = default;

ActivityItemWidget* FeedWindow::Add(const VLActivity& activity, int role,
                                    const std::function<void(ActivityItemWidget*)>& made)
{
    const bool own = activity.author.id == GetCurrentUserInfo().id;
    auto* card = new ActivityItemWidget(activity, role, own, list_->list_form_widget_);
    // Must run before AddItemWidget and processEvents, or the caller would see a card that events
    // have already changed.
    if (made)
        made(card);
    list_->AddItemWidget(card, 0, Qt::AlignTop);
    QCoreApplication::processEvents();
    return card;
}

bool WaitForReplies(QWidget* widget)
{
    return vltest::WaitForReplies(widget);
}

bool WaitForImages()
{
    // Runs the event loop while it polls; false when requests are still pending after 20 seconds.
    return QTest::qWaitFor([] { return ImageLoader::instance()->PendingRequestCount() == 0; }, 20000);
}

QString SaveScreenshot(QWidget* widget, const QString& name)
{
    const QString folder = vltest::BinaryDir() + QStringLiteral("/screenshots/activities");
    if (!QDir().mkpath(folder))
        return QString();
    QString file = name;
    const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
    // The dot is replaced to keep it out of the file name: "card" at a factor of 1.25 is saved as
    // card_scale_1_25.png.
    if (!scale.isEmpty())
        file += QStringLiteral("_scale_") +
                QString::fromLatin1(scale).replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString path = folder + QLatin1Char('/') + file + QStringLiteral(".png");
    return widget->grab().save(path) ? path : QString();
}

QString ToneClip(const QString& name, double seconds, int frequency)
{
    const QString folder = QDir::temp().filePath(QStringLiteral("tones"));
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name);
    // A clip is reused by its name alone, so a tone of another length or frequency needs another
    // name.
    if (QFile::exists(path))
        return path;
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-y"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                  QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("sine=frequency=%1:duration=%2").arg(frequency).arg(seconds), path});
    // waitForFinished is also false when ffmpeg could not be started, so a missing program gives
    // the empty path too.
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return QString();
    return path;
}

void UseNullAudio()
{
    if (auto* player = VLAudioPlayManager::instance().findChild<MpvObject*>())
        emit player->ctrlSetPropertyVariant(QStringLiteral("ao"), QStringLiteral("null"));
}

}  // namespace activitytest
