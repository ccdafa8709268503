#pragma once

#include <QObject>
#include <QPair>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <mpv/client.h>
#include <mpv/render.h>

#include <memory>

// Owns one libmpv player instance and is the only code that calls libmpv's
// client API for it. It lives on its player's worker thread; what mpv reports
// leaves it as queued signals. The render widget calls the two render-context
// slots directly on the GUI thread.
//
// Set-up failures (mpv not created or not initialised, render context
// refused) are values: the slot returns false or null, logs the reason and
// emits setupFailed, so the player stays inert instead of ending the process.
class MpvController : public QObject {
    Q_OBJECT
public:
    using OptionList = QVector<QPair<QString, QVariant>>;
    struct Property {
        QString name;
        quint64 userData = 0;  // sent back with every change of the property
        int format = MPV_FORMAT_NONE;
    };
    using PropertyList = QVector<Property>;

    explicit MpvController(QObject* parent = nullptr);
    ~MpvController() override;

    // The reason of the last set-up failure; read on the controller's thread.
    QString setupError() const { return setup_error_; }

public slots:
    bool create(const MpvController::OptionList& earlyOptions);
    mpv_render_context* createRenderContext(mpv_render_param* params);
    void destroyRenderContext(mpv_render_context* render);
    int observeProperties(const MpvController::PropertyList& properties);
    void setLogLevel(const QString& logLevel);
    int setOptionVariant(const QString& name, const QVariant& value);
    QVariant command(const QVariant& params);
    int setPropertyVariant(const QString& name, const QVariant& value);
    QVariant getPropertyVariant(const QString& name);
    void parseMpvEvents();

signals:
    void mpvPropertyChanged(const QString& name, const QVariant& v, quint64 userData);
    void logMessageByParts(const QString& prefix, const QString& level, const QString& msg);
    void clientMessage(quint64 id, const QStringList& args);
    void videoSizeChanged(QSize size);
    void unhandledMpvEvent(int eventNumber);
    void setupFailed(const QString& message);

private:
    struct HandleDeleter {
        void operator()(mpv_handle* handle) const;
    };

    void handleMpvEvent(const mpv_event& event);
    void reportSetupFailure(const QString& message);
    static void wakeup(void* controller);

    std::unique_ptr<mpv_handle, HandleDeleter> mpv_;
    QSize video_size_{0, 0};
    QString setup_error_;
};
