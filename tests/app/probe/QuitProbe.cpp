// The client as main() sets it up and ends it, for the quit tests: the saved
// session logs in by itself and opens the main window. With VL_QUIT_PROBE_UPLOAD
// set, a posted picture then uploads in the background (an image upload work,
// as the composer leaves one) and the user confirms "是否退出程序？" on the
// close button while it runs, and, with VL_QUIT_PROBE_WHEN naming a file, not
// before that file is there. Each step is appended to the file named by
// VL_PROBE_LOG as "<pid> <event>": "start", "another-instance-runs",
// "window" (the main window shows), "quit-confirmed", "hidden" (the main
// window hid); "hidden" also goes to standard error, among the client's lines.
#include "activities/ActivityImageUploadWork.h"
#include "activities/ActivityImageUploadWorkManager.h"
#include "app/FirstWindow.h"
#include "app/Shutdown.h"
#include "app/SingleApplication.h"
#include "app/Startup.h"
#include "app/crash/CrashHandler.h"
#include "app/platform/ProcessEnvironment.h"
#include "common/ServerSettings.h"
#include "common/TrustedCertificates.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/MainFormTopWidget.h"
#include "realtime/store/DatabaseManager.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/WidgetAccessHelper.h"

#include <QBuffer>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QThreadPool>
#include <QTimer>
#include <QTranslator>

#include <unistd.h>

#include <cstdio>

namespace {

const int kActivityId = 990001;

void Log(const QByteArray& event)
{
    QFile file(QString::fromLocal8Bit(qgetenv("VL_PROBE_LOG")));
    if (file.open(QIODevice::Append | QIODevice::WriteOnly))
        file.write(QByteArray::number(qint64(::getpid())) + ' ' + event + '\n');
}

class HideWatch : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) {
            Log("hidden");
            std::fprintf(stderr, "probe: the main window hid\n");
        }
        return QObject::eventFilter(watched, event);
    }
};

QByteArray Picture()
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(0x4A, 0x90, 0xD9));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// The background upload of a just-posted activity with one picture.
void StartPictureUpload()
{
    VLActivity activity;
    activity.id = kActivityId;
    VLImage image;
    image.sequence = 0;
    image.url_qc = QStringLiteral("http://probe.test/quit-probe.jpg");
    activity.images = {image};
    const QiniuUploadParameter ticket(QStringLiteral("probe"), QStringLiteral("probe.test"),
                                      QStringLiteral("quit-probe.jpg"), QStringLiteral("probe-token"));
    ActivityImageUploadWorkManager::instance()->AddWork(
        new ActivityImageUploadWork(activity, {ticket}, {Picture()}));
}

void ConfirmQuit(MainForm* window)
{
    Log("quit-confirmed");
    MessageBoxForm::SetNextAnswer(1);
    window->top_widget()->close_push_button()->click();
}

// Once the main window shows: its events, and the upload and the quit.
void WatchMainWindow(QObject* context)
{
    auto* poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, context, [poll] {
        auto* window = qobject_cast<MainForm*>(WidgetAccessHelper::instance()->GetMainForm());
        if (!window || !window->isVisible())
            return;
        poll->stop();
        window->installEventFilter(new HideWatch);
        Log("window");
        if (!qEnvironmentVariableIsSet("VL_QUIT_PROBE_UPLOAD"))
            return;
        StartPictureUpload();
        // Confirmed while the upload runs on the pool.
        auto* running = new QTimer(window);
        QObject::connect(running, &QTimer::timeout, window, [running, window] {
            if (QThreadPool::globalInstance()->activeThreadCount() == 0)
                return;
            const QString when = QString::fromLocal8Bit(qgetenv("VL_QUIT_PROBE_WHEN"));
            if (!when.isEmpty() && !QFile::exists(when))
                return;
            running->stop();
            ConfirmQuit(window);
        });
        running->start(10);
    });
    poll->start(20);
}

}  // namespace

int main(int argc, char** argv)
{
    Log("start");
    InstallCrashHandler(argc, argv);
    SetProcessEnvironment();
    const TrustedCertificatesLoad ca_load(ServerSettings::instance().CaCertificatesFile());
    SingleApplication app(argc, argv);
    if (app.IsRunning()) {
        Log("another-instance-runs");
        return 0;
    }
    QTranslator translator;
    ConfigureApplication(app, translator);
    ServerSettings::instance().InstallCaCertificates();
    QMetaObject::invokeMethod(
        &app, [] { emit DatabaseManager::instance()->InitDatabaseSignal(); }, Qt::QueuedConnection);
    ShowFirstWindow();
    WatchMainWindow(&app);
    return EndClient(app, app.exec());
}
