#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

class MpvController;
class MpvGlWidget;
class QThread;

// The player behind every video and voice-clip form: one libmpv instance,
// driven by an MpvController on a worker thread of its own, drawn by an
// MpvGlWidget. Called on the GUI thread only; its signals arrive there too.
class MpvObject : public QObject {
    Q_OBJECT
public:
    MpvObject(QObject* owner, const QString& clientName);
    ~MpvObject() override;

    MpvController* controller() const { return controller_; }
    MpvGlWidget* mpvWidget() const;

    // Loads a local file or an http(s) address, replacing what plays; the
    // pause state is left alone. Anything else (other schemes, downloader
    // addresses) is refused and ends like a file that failed to load.
    void fileOpen(const QString& file);
    void setPaused(bool paused);
    void setMute(bool muted);
    void setTime(double seconds);
    void stop();
    // Blocking read of an mpv property; an MpvErrorCode variant when mpv refuses.
    QVariant getMpvPropertyVariant(const QString& name);
    // 0 before the first report, -1 while the duration is unavailable.
    double playLength() const { return play_length_; }

    // Why mpv or its OpenGL rendering could not be set up; empty when it was.
    QString setupError() const { return setup_error_; }

signals:
    void ctrlCommand(const QVariant& params);
    void ctrlSetOptionVariant(const QString& name, const QVariant& value);
    void ctrlSetPropertyVariant(const QString& name, const QVariant& value);

    void playTimeChanged(double time);
    void playLengthChanged(double length);
    void pausedChanged(bool paused);
    void playbackStarted();
    void playbackFinished();
    void playbackLoading();
    void playbackIdling();
    void seekableChanged(bool seekable);
    void mediaTitleChanged(const QString& title);
    void metaDataChanged(const QVariantMap& metadata);
    void chapterDataChanged(const QVariantMap& metadata);
    void chaptersChanged(const QVariantList& chapters);
    void tracksChanged(const QVariantList& tracks);
    void videoSizeChanged(QSize size);
    void fpsChanged(double fps);
    void avsyncChanged(double sync);
    void displayFramedropsChanged(qint64 count);
    void decoderFramedropsChanged(qint64 count);
    void audioBitrateChanged(double bitrate);
    void videoBitrateChanged(double bitrate);
    void fileNameChanged(const QString& name);
    void fileFormatChanged(const QString& format);
    void fileSizeChanged(qint64 size);
    void fileCreationTimeChanged(qint64 time);
    void filePathChanged(const QString& path);
    void mouseMoved(int x, int y);
    void mousePress(int x, int y);
    // mpv or its rendering could not be set up; the player stays silent.
    void setupFailed(const QString& message);

private slots:
    void ctrl_mpvPropertyChanged(const QString& name, const QVariant& v);
    void ctrl_unhandledMpvEvent(int eventLevel);
    void ctrl_videoSizeChanged(QSize size);
    void ctrl_setupFailed(const QString& message);
    void self_metadata(const QVariantMap& metadata);
    void self_mouseMoved();

private:
    MpvController* controller_ = nullptr;
    QPointer<MpvGlWidget> widget_;
    QThread* worker_thread_ = nullptr;
    double play_length_ = 0;
    QString setup_error_;
};
