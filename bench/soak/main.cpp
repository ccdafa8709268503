// Memory of the logged-in client while notices are pushed, in one process:
//   bench_soak [minutes] [--no-push] [--no-list] [--idle] [--no-burst]   (default 30 minutes)
//   bench_soak --flood [per_second] [seconds] [--garbage]   (default 100000, 30; see FloodRun.h)
// The local platform (tests/fakeplatform, demo data) runs as a child; the
// client starts as the executable does, logs in by itself with a saved
// session of the demo user and opens its main window. A node child pushes
// one notice envelope at a time through the platform's control API at 20 a
// second, while the notice list is opened with the top bar's button every
// 20 s and closed 5 s later, as a click outside it would. Every minute the
// program prints RSS, anonymous memory and PSS (/proc/self/smaps_rollup),
// glibc's heap in use and kept free, the live widgets and the notices
// received. `--no-push` pushes nothing, `--no-list` never opens the list,
// `--idle` is both (the floor).
// Then, unless `--no-burst`, a burst of 5000 envelopes as fast as the
// platform takes them: the figures before, once all are received, and
// after 60 s of settling, and once malloc_trim has returned what glibc kept
// free.
// BENCH_SOAK_WIDGETS=1 also prints, at each sample, the widget classes whose
// count of live widgets changed. The client's logging is as shipped; its output (stderr) is best sent to
// /dev/null or a file.

#include "BenchSandbox.h"
#include "ClientPlatform.h"
#include "FloodRun.h"
#include "ProcessMemory.h"
#include "SoakOutput.h"
#include "app/FirstWindow.h"
#include "app/Startup.h"
#include "common/GuidanceFlags.h"
#include "common/SignalForwarder.h"
#include "common/constants/AppConstants.h"
#include "notices/MessageForm.h"
#include "realtime/VLSocketClient.h"
#include "realtime/store/DatabaseManager.h"
#include "session/SecretStore.h"
#include "widgets/WidgetAccessHelper.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <functional>

#include <malloc.h>

namespace {

constexpr int kDemoUserId = 1001;
constexpr int kNoticesPerSecond = 20;
constexpr int kToggleEveryMs = 20000;
constexpr int kListOpenMs = 5000;
constexpr int kSampleEveryMs = 60000;
constexpr int kBurstEnvelopes = 5000;
constexpr int kSettleMs = 60000;

// Every step runs from the application's own event loop, as a user's clicks
// do: a nested loop would hold back the deferred deletes the client posts.
class Soak : public QObject {
public:
    Soak(const vltest::FakePlatform& platform, double minutes, bool push, bool open_list, bool burst)
        : platform_(platform), minutes_(minutes), push_(push), open_list_(open_list), burst_(burst)
    {
        connect(SignalForwarder::instance(), &SignalForwarder::NewMessageList, this,
                [this](const QVector<VLNoticeMessage>& notices) { received_ += notices.size(); });
    }

    // Waits for the main window, lets it fill, then soaks.
    void Start()
    {
        WhenFilled([this] { StartSoak(); });
    }

    // Waits for the main window and lets it fill, then runs `then`.
    void WhenFilled(std::function<void()> then)
    {
        clock_.start();
        Poll([] { return WidgetAccessHelper::instance()->GetMainForm() != nullptr; }, 60000,
             [this, then] {
                 window_ = WidgetAccessHelper::instance()->GetMainForm();
                 if (!window_) {
                     Print(QStringLiteral("the main window did not open"));
                     return QCoreApplication::exit(1);
                 }
                 // The circle list, the feed and their pictures.
                 QTimer::singleShot(10000, this, then);
             });
    }

private:
    void StartSoak()
    {
        Print(QStringLiteral("%1 minutes, %2, %3")
                  .arg(minutes_)
                  .arg(push_ ? QStringLiteral("pushing %1 notices a second").arg(kNoticesPerSecond)
                             : QStringLiteral("pushing nothing"))
                  .arg(open_list_ ? QStringLiteral("the list opened every %1 s for %2 s")
                                        .arg(kToggleEveryMs / 1000)
                                        .arg(kListOpenMs / 1000)
                                  : QStringLiteral("the list never opened")));
        soak_start_ms_ = clock_.elapsed();
        Sample(QStringLiteral("minute 0"));
        sample_timer_.callOnTimeout(this, [this] {
            Sample(
                QStringLiteral("minute %1").arg(qRound(double(clock_.elapsed() - soak_start_ms_) / 60000.0)));
        });
        sample_timer_.start(kSampleEveryMs);
        if (push_)
            StartPusher({QStringLiteral("rate"), QString::number(kNoticesPerSecond)});
        if (open_list_) {
            toggle_timer_.callOnTimeout(this, &Soak::OpenNoticeList);
            toggle_timer_.start(kToggleEveryMs);
            OpenNoticeList();
        }
        QTimer::singleShot(qint64(minutes_ * 60000), this, &Soak::EndSoak);
    }

    void EndSoak()
    {
        sample_timer_.stop();
        toggle_timer_.stop();
        StopPusher();
        // A visit still open ends first.
        QTimer::singleShot(kListOpenMs + 1000, this, [this] {
            Sample(QStringLiteral("minute %1").arg(minutes_));
            if (!burst_)
                return Finish();
            QTimer::singleShot(4000, this, &Soak::Burst);
        });
    }

    void Burst()
    {
        Sample(QStringLiteral("before burst"));
        const qint64 expected = received_ + kBurstEnvelopes;
        burst_clock_.start();
        StartPusher({QStringLiteral("burst"), QString::number(kBurstEnvelopes)});
        Poll([this, expected] { return received_ >= expected; }, 600000,
             [this, expected] {
                 if (received_ < expected)
                     Print(QStringLiteral("only %1 of the burst's notices arrived")
                               .arg(received_ - expected + kBurstEnvelopes));
                 Print(QStringLiteral("burst of %1 received in %2 s")
                           .arg(kBurstEnvelopes)
                           .arg(double(burst_clock_.elapsed()) / 1000.0));
                 Sample(QStringLiteral("after burst"));
                 QTimer::singleShot(kSettleMs, this, [this] {
                     Sample(QStringLiteral("after settle"));
                     // What the allocator kept free but did not give back.
                     malloc_trim(0);
                     Sample(QStringLiteral("after trim"));
                     Finish();
                 });
             });
    }

    void Finish()
    {
        StopPusher();
        QCoreApplication::quit();
    }

    // Calls `then` once `ready` holds, or after `bound_ms` regardless.
    void Poll(std::function<bool()> ready, int bound_ms, std::function<void()> then)
    {
        auto* timer = new QTimer(this);
        const qint64 deadline = clock_.elapsed() + bound_ms;
        timer->callOnTimeout(this, [this, timer, ready, deadline, then] {
            if (!ready() && clock_.elapsed() < deadline)
                return;
            timer->deleteLater();
            then();
        });
        timer->start(50);
    }

    void Sample(const QString& label)
    {
        Print(QStringLiteral("%1  %2  widgets %3  notices %4")
                  .arg(label, -14)
                  .arg(FormatMemoryFigures(ReadMemoryFigures()))
                  .arg(QApplication::allWidgets().size(), 5)
                  .arg(received_, 6));
        if (qEnvironmentVariableIsSet("BENCH_SOAK_WIDGETS"))
            PrintWidgetChanges();
    }

    // The classes whose count of live widgets changed since the last sample.
    void PrintWidgetChanges()
    {
        QHash<QString, int> counts;
        for (const QWidget* widget : QApplication::allWidgets())
            ++counts[QString::fromLatin1(widget->metaObject()->className())];
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            const int change = it.value() - widget_counts_.value(it.key());
            if (change != 0)
                Print(
                    QStringLiteral("    %1 %2%3").arg(it.key(), -32).arg(change > 0 ? "+" : "").arg(change));
        }
        widget_counts_ = counts;
    }

    void StartPusher(const QStringList& mode)
    {
        StopPusher();
        pusher_ = new QProcess(this);
        pusher_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        pusher_->start(QStringLiteral("node"),
                       QStringList{QStringLiteral(VL_BENCH_SOAK_DIR "/push_notices.js"),
                                   QString::number(platform_.ControlPort())}
                           << mode << QString::number(next_seq_));
        next_seq_ += 10000000;
    }

    void StopPusher()
    {
        if (!pusher_)
            return;
        pusher_->terminate();
        pusher_->waitForFinished(5000);
        delete pusher_;
        pusher_ = nullptr;
    }

    // The top bar's button opens the list with its first page; Qt closes a
    // pop-up when the user clicks outside it.
    void OpenNoticeList()
    {
        auto* button = window_->findChild<QPushButton*>(QStringLiteral("message_push_button_"));
        auto* list = window_->findChild<MessageForm*>();
        if (!button || !list) {
            Print(QStringLiteral("no notice button or list"));
            return;
        }
        button->click();
        QTimer::singleShot(kListOpenMs, list, [list] {
            if (!list->isVisible())
                Print(QStringLiteral("the notice list did not open"));
            list->close();
        });
    }

    const vltest::FakePlatform& platform_;
    const double minutes_;
    const bool push_;
    const bool open_list_;
    const bool burst_;
    QWidget* window_ = nullptr;
    QElapsedTimer clock_;
    QElapsedTimer burst_clock_;
    qint64 soak_start_ms_ = 0;
    QTimer sample_timer_;
    QTimer toggle_timer_;
    QProcess* pusher_ = nullptr;
    qint64 received_ = 0;
    qint64 next_seq_ = 1;
    QHash<QString, int> widget_counts_;
};

}  // namespace

int main(int argc, char** argv)
{
    // The client logs as shipped.
    QTemporaryDir sandbox(QDir::tempPath() + QStringLiteral("/bench-soak-XXXXXX"));
    if (!bench::EnterSandbox(sandbox))
        return 1;

    double minutes = 30;
    int flood_per_second = 0;
    int flood_seconds = 30;
    bool flood_garbage = false;
    bool push = true;
    bool open_list = true;
    bool burst = true;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--idle")
            push = open_list = false;
        else if (argument == "--no-push")
            push = false;
        else if (argument == "--no-list")
            open_list = false;
        else if (argument == "--no-burst")
            burst = false;
        else if (argument == "--garbage")
            flood_garbage = true;
        else if (argument == "--flood") {
            flood_per_second = i + 1 < argc ? QByteArray(argv[i + 1]).toInt() : 0;
            if (flood_per_second > 0)
                ++i;
            else
                flood_per_second = 100000;
            if (i + 1 < argc && QByteArray(argv[i + 1]).toInt() > 0)
                flood_seconds = QByteArray(argv[++i]).toInt();
        } else
            minutes = argument.toDouble();
    }

    QApplication app(argc, argv);
    QTranslator translator;
    ConfigureApplication(app, translator);

    const std::unique_ptr<vltest::FakePlatform> platform = vltest::StartDemoClientPlatform();
    if (!platform)
        return 1;
    emit DatabaseManager::instance()->InitDatabaseSignal();
    bench::SaveDemoSession(kDemoUserId, true);
    ShowFirstWindow();
    Soak soak(*platform, minutes, push, open_list, burst);
    FloodRun flood(*platform, flood_per_second, flood_seconds, flood_garbage);
    if (flood_per_second > 0)
        soak.WhenFilled([&flood] { flood.Start(); });
    else
        soak.Start();
    const int exit_code = app.exec();

    VLSocketClient::instance()->Shutdown();
    DatabaseManager::instance()->StopThread();
    secret_store::Shutdown();
    return exit_code;
}
