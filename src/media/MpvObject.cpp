/*
 * Gives the GUI a player whose mpv calls run on a worker thread. The constructor starts the
 * thread, connects the controller and waits while mpv is created there; the render widget comes
 * last, because it takes the controller from this object. After that, requests leave as queued
 * signals and return at once, while reading a property waits for the worker. Property changes and
 * events come back queued and are turned into typed signals here.
 */
#include "MpvObject.h"

#include "MediaTls.h"
#include "MpvController.h"
#include "MpvGlWidget.h"
#include "MpvNode.h"
#include "common/Logging.h"

#include <QCursor>
#include <QFileInfo>
#include <QMetaObject>
#include <QThread>
#include <QUrl>

namespace {

// What mpv is given for a file name: http(s) addresses unchanged, local files
// as paths; empty for anything else. Addresses come from other users, and
// mpv's other protocols (and its downloader hook) are not for them.
QString PlayableAddress(const QString& file)
{
    if (file.isEmpty())
        return QString();
    // Tested before "://", so an absolute path that happens to contain those characters still
    // counts as a file.
    if (file.startsWith(QLatin1Char('/')))
        return file;
    if (!file.contains(QLatin1String("://")))
        return QFileInfo(file).absoluteFilePath();  // never read as a protocol or as "-"
    const QUrl url(file);
    const QString scheme = url.scheme().toLower();
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && url.isValid() &&
        !url.host().isEmpty())
        return file;
    if (scheme == QLatin1String("file") && url.isLocalFile() && !url.toLocalFile().isEmpty())
        return url.toLocalFile();
    return QString();
}

// The format chosen here decides the type of the QVariant that arrives with a change. A property
// needs both an entry here and a branch in ctrl_mpvPropertyChanged to reach a signal of its own.
MpvController::PropertyList ObservedProperties()
{
    const std::pair<const char*, int> properties[] = {
        {"time-pos", MPV_FORMAT_DOUBLE},
        {"pause", MPV_FORMAT_FLAG},
        {"media-title", MPV_FORMAT_STRING},
        {"chapter-metadata", MPV_FORMAT_NODE},
        {"track-list", MPV_FORMAT_NODE},
        {"chapter-list", MPV_FORMAT_NODE},
        {"duration", MPV_FORMAT_DOUBLE},
        {"estimated-vf-fps", MPV_FORMAT_DOUBLE},
        {"avsync", MPV_FORMAT_DOUBLE},
        {"frame-drop-count", MPV_FORMAT_INT64},
        {"decoder-frame-drop-count", MPV_FORMAT_INT64},
        {"audio-bitrate", MPV_FORMAT_DOUBLE},
        {"video-bitrate", MPV_FORMAT_DOUBLE},
        {"paused-for-cache", MPV_FORMAT_FLAG},
        {"metadata", MPV_FORMAT_NODE},
        {"audio-device-list", MPV_FORMAT_NODE},
        {"filename", MPV_FORMAT_STRING},
        {"file-format", MPV_FORMAT_STRING},
        {"file-size", MPV_FORMAT_STRING},
        {"file-date-created", MPV_FORMAT_NODE},
        {"path", MPV_FORMAT_STRING},
        {"seekable", MPV_FORMAT_FLAG},
    };
    MpvController::PropertyList list;
    // The user data stays 0, because changes are told apart by name.
    for (const auto& property : properties)
        list.append({QString::fromLatin1(property.first), 0, property.second});
    return list;
}

}  // namespace

// The connections are made before mpv is created, so a failure during creation already has a
// receiver.
MpvObject::MpvObject(QObject* owner, const QString& clientName) : QObject(owner)
{
    worker_thread_ = new QThread;
    worker_thread_->start();
    // Has no parent, because Qt does not move an object with a parent to another thread; the
    // destructor deletes it.
    controller_ = new MpvController;
    controller_->moveToThread(worker_thread_);

    // Queued calls run on the worker in the order they were emitted. The slots' return values are
    // lost on this path, so a refused command or option is not reported back.
    connect(this, &MpvObject::ctrlCommand, controller_, &MpvController::command, Qt::QueuedConnection);
    connect(this, &MpvObject::ctrlSetOptionVariant, controller_, &MpvController::setOptionVariant,
            Qt::QueuedConnection);
    connect(this, &MpvObject::ctrlSetPropertyVariant, controller_, &MpvController::setPropertyVariant,
            Qt::QueuedConnection);
    // The slot takes two of the signal's three arguments; the user data is dropped.
    connect(controller_, &MpvController::mpvPropertyChanged, this, &MpvObject::ctrl_mpvPropertyChanged,
            Qt::QueuedConnection);
    connect(controller_, &MpvController::unhandledMpvEvent, this, &MpvObject::ctrl_unhandledMpvEvent,
            Qt::QueuedConnection);
    connect(controller_, &MpvController::videoSizeChanged, this, &MpvObject::ctrl_videoSizeChanged,
            Qt::QueuedConnection);
    // Queued from the worker thread at creation, direct from the GUI thread
    // when the render widget's context is refused.
    connect(controller_, &MpvController::setupFailed, this, &MpvObject::ctrl_setupFailed);
    connect(this, &MpvObject::mouseMoved, this, &MpvObject::self_mouseMoved);

    // The downloader hook stays off: addresses come from other users.
    const MpvController::OptionList options =
        MpvController::OptionList{
            {QStringLiteral("vo"), QStringLiteral("libmpv")},
            {QStringLiteral("ytdl"), QStringLiteral("no")},
            {QStringLiteral("audio-client-name"), clientName},
        } +
        MediaTlsOptions();
    bool created = false;
    MpvController* controller = controller_;
    // The lambda may hold references to locals because this call returns only after it has run. A
    // setupFailed from the worker is delivered later, by this thread's event loop, so the creator
    // can still connect to it after construction.
    QMetaObject::invokeMethod(
        controller_,
        [this, controller, &options, &created] {
            created = controller->create(options);
            setup_error_ = controller->setupError();  // the GUI thread waits meanwhile
        },
        Qt::BlockingQueuedConnection);
    if (created) {
        const MpvController::PropertyList properties = ObservedProperties();
        // Blocking again, since the property list is a local held by reference.
        QMetaObject::invokeMethod(
            controller_, [controller, &properties] { controller->observeProperties(properties); },
            Qt::BlockingQueuedConnection);
        // Need not block: the argument is copied into the queued call.
        QMetaObject::invokeMethod(controller_, "setLogLevel", Qt::QueuedConnection,
                                  Q_ARG(QString, QStringLiteral("info")));
    }
    // Made even when mpv was not created. The controller then refuses it a render context and the
    // widget paints nothing.
    widget_ = new MpvGlWidget(this, nullptr);
}

MpvObject::~MpvObject()
{
    // The widget frees its render context through the controller, so it goes
    // first. The controller is deleted on its own thread as that thread ends.
    delete widget_.data();
    // The deletion is posted before quit, and Qt carries out deferred deletions as the thread
    // finishes. The wait is needed because destroying a QThread that still runs aborts the
    // process.
    if (worker_thread_->isRunning()) {
        controller_->deleteLater();
        worker_thread_->quit();
        worker_thread_->wait();
    } else {
        // With no running thread, a deferred deletion might never be carried out.
        delete controller_;
    }
    delete worker_thread_;
}

MpvGlWidget* MpvObject::mpvWidget() const
{
    return widget_.data();
}

// Returns before mpv has opened anything; the outcome shows in the playback signals.
void MpvObject::fileOpen(const QString& file)
{
    const QString address = PlayableAddress(file);
    if (address.isEmpty()) {
        // Logs the scheme alone, which keeps the address itself out of the log.
        qCWarning(lcMedia).noquote() << "MpvObject: refused to open" << QUrl(file).scheme() << "address";
        // As mpv does for a file it cannot load: what played stops, and the
        // load ends.
        emit ctrlCommand(QVariant(QStringLiteral("stop")));
        // Queued, so that playbackFinished arrives after fileOpen has returned and not inside the
        // caller's own call.
        QMetaObject::invokeMethod(this, "playbackFinished", Qt::QueuedConnection);
        return;
    }
    // Emitted before loadfile, and the queue keeps that order, so the option is in place when the
    // file loads.
    emit ctrlSetOptionVariant(QStringLiteral("sub-files"), QVariant(QStringLiteral("\n")));
    // As its own list entry the address reaches mpv as one argument, whatever spaces or quotes it
    // holds.
    emit ctrlCommand(QVariant(QStringList{QStringLiteral("loadfile"), address}));
}

// Only asks for the change; pausedChanged tells when mpv has made it.
void MpvObject::setPaused(bool paused)
{
    emit ctrlSetPropertyVariant(QStringLiteral("pause"), QVariant(paused));
}

// The mute property is not observed, so no change signal follows.
void MpvObject::setMute(bool muted)
{
    emit ctrlSetPropertyVariant(QStringLiteral("mute"), QVariant(muted));
}

// An absolute position in seconds, fractions included: 90.5 is a minute and a half into the file.
void MpvObject::setTime(double seconds)
{
    emit ctrlSetPropertyVariant(QStringLiteral("time-pos"), QVariant(seconds));
}

// A single word, so the controller sends it as a command string. The end of the file then comes
// back as playbackFinished.
void MpvObject::stop()
{
    emit ctrlCommand(QVariant(QStringLiteral("stop")));
}

// Waits for the worker, which first handles the requests already queued, so a read right after
// setPaused comes after that change. A failure is returned as an error variant, to be tested with
// IsMpvErrorVariant.
QVariant MpvObject::getMpvPropertyVariant(const QString& name)
{
    QVariant value;
    MpvController* controller = controller_;
    if (QThread::currentThread() == worker_thread_) {
        value = controller->getPropertyVariant(name);  // a blocking call here would never return
    } else {
        QMetaObject::invokeMethod(
            controller_, [controller, &name, &value] { value = controller->getPropertyVariant(name); },
            Qt::BlockingQueuedConnection);
    }
    return value;
}

// Runs on this object's thread. The helpers below turn an unavailable or unconvertible value into
// a fallback, so the signals still go out when a property loses its value, as when no file is
// loaded.
void MpvObject::ctrl_mpvPropertyChanged(const QString& name, const QVariant& v)
{
    const bool unavailable = IsMpvErrorVariant(v);
    const auto number = [&](double fallback) {
        return unavailable || !v.canConvert<double>() ? fallback : v.toDouble();
    };
    const auto flag = [&](bool fallback) {
        return unavailable || !v.canConvert<bool>() ? fallback : v.toBool();
    };
    const auto text = [&] { return unavailable || !v.canConvert<QString>() ? QString() : v.toString(); };
    const auto whole = [&] {
        return unavailable || !v.canConvert<qlonglong>() ? qint64(0) : qint64(v.toLongLong());
    };
    const auto map = [&] { return unavailable || !v.canConvert<QVariantMap>() ? QVariantMap() : v.toMap(); };
    const auto list = [&] {
        return unavailable || !v.canConvert<QVariantList>() ? QVariantList() : v.toList();
    };

    if (name == QLatin1String("time-pos")) {
        emit playTimeChanged(number(-1));
    } else if (name == QLatin1String("duration")) {
        // -1 stands for an unknown length, and for an unknown position above. The length is also
        // kept, and is updated before the signal goes out.
        play_length_ = number(-1);
        emit playLengthChanged(play_length_);
    } else if (name == QLatin1String("pause")) {
        // Without a value the player counts as paused and, below, as not seekable.
        emit pausedChanged(flag(true));
    } else if (name == QLatin1String("seekable")) {
        emit seekableChanged(flag(false));
    } else if (name == QLatin1String("media-title")) {
        emit mediaTitleChanged(text());
    } else if (name == QLatin1String("filename")) {
        emit fileNameChanged(text());
    } else if (name == QLatin1String("file-format")) {
        emit fileFormatChanged(text());
    } else if (name == QLatin1String("path")) {
        emit filePathChanged(text());
    } else if (name == QLatin1String("estimated-vf-fps")) {
        emit fpsChanged(number(0));
    } else if (name == QLatin1String("avsync")) {
        emit avsyncChanged(number(0));
    } else if (name == QLatin1String("audio-bitrate")) {
        emit audioBitrateChanged(number(0));
    } else if (name == QLatin1String("video-bitrate")) {
        emit videoBitrateChanged(number(0));
    } else if (name == QLatin1String("frame-drop-count")) {
        emit displayFramedropsChanged(whole());
    } else if (name == QLatin1String("decoder-frame-drop-count")) {
        emit decoderFramedropsChanged(whole());
    } else if (name == QLatin1String("file-size")) {
        // Observed as text, so "1048576" is parsed into the number 1048576; without a value the
        // size is 0.
        emit fileSizeChanged(whole());  // mpv's decimal text
    } else if (name == QLatin1String("file-date-created")) {
        emit fileCreationTimeChanged(whole());
    } else if (name == QLatin1String("chapter-metadata")) {
        emit chapterDataChanged(map());
    } else if (name == QLatin1String("chapter-list")) {
        emit chaptersChanged(list());
    } else if (name == QLatin1String("track-list")) {
        emit tracksChanged(list());
    } else if (name == QLatin1String("metadata")) {
        self_metadata(map());
    }
}

// Receives the event's number without its data, so the reason a file ended is not known here. mpv
// also ends a file that is stopped or replaced by another, so playbackFinished does not mean it
// played to its end.
void MpvObject::ctrl_unhandledMpvEvent(int eventLevel)
{
    switch (eventLevel) {
        case MPV_EVENT_SHUTDOWN:
        case MPV_EVENT_END_FILE:
            emit playbackFinished();
            break;
        case MPV_EVENT_START_FILE:
            emit playbackLoading();
            break;
        case MPV_EVENT_FILE_LOADED:
            emit playbackStarted();
            break;
        case MPV_EVENT_IDLE:
            emit playbackIdling();
            break;
        default:
            break;
    }
}

// A size of (-1, -1) means that the video has gone.
void MpvObject::ctrl_videoSizeChanged(QSize size)
{
    emit videoSizeChanged(size);
}

// Serves both a failed creation and a refused render context; the latest reason replaces the
// earlier one.
void MpvObject::ctrl_setupFailed(const QString& message)
{
    setup_error_ = message;
    emit setupFailed(message);
}

// Tag names differ in case between files, so the keys are lowered and receivers can look up
// "title" alone. If a file has both "TITLE" and "Title", the latter sorts later and its value
// stays. Without metadata an empty map is sent, which clears the old tags.
void MpvObject::self_metadata(const QVariantMap& metadata)
{
    QVariantMap lowered;
    for (auto it = metadata.cbegin(); it != metadata.cend(); ++it)
        lowered.insert(it.key().toLower(), it.value());
    emit metaDataChanged(lowered);
}

// Puts the arrow back on each move over the video, whatever cursor the widget had before.
void MpvObject::self_mouseMoved()
{
    if (widget_)
        widget_->setCursor(QCursor(Qt::ArrowCursor));
}
