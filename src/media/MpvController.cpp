/*
 * Carries one mpv handle through its life and translates both ways between Qt and libmpv. Set-up
 * creates the handle, applies the early options, initialises it and then registers the wakeup
 * callback. Requests go in as nodes built from QVariants. Events come back by another path: mpv's
 * callback queues a drain on the controller's thread, the drain takes events until mpv has none
 * left, and their contents leave as signals holding copies.
 */
#include "MpvController.h"

#include "MpvLibrary.h"
#include "MpvNode.h"
#include "common/Logging.h"

#include <QMetaObject>

namespace {

// Copies the value out of the event, since mpv keeps event data only until the next wait_event on
// the handle. An unavailable property becomes an error variant, which receivers tell from a value
// by its user type.
QVariant PropertyToVariant(const mpv_event& event)
{
    const auto* property = static_cast<const mpv_event_property*>(event.data);
    // No data: mpv says the property is unavailable.
    if (!property->data || property->format == MPV_FORMAT_NONE)
        return MpvErrorVariant(event.error);
    switch (property->format) {
        case MPV_FORMAT_NODE:
            return MpvNodeToVariant(*static_cast<const mpv_node*>(property->data));
        case MPV_FORMAT_INT64:
            return qlonglong(*static_cast<const int64_t*>(property->data));
        case MPV_FORMAT_DOUBLE:
            return *static_cast<const double*>(property->data);
        // For text the data points to a char pointer, not to the characters, hence the extra
        // dereference.
        case MPV_FORMAT_STRING:
        case MPV_FORMAT_OSD_STRING:
            return QString::fromUtf8(*static_cast<char* const*>(property->data));
        // An mpv flag is an int, so it is read at that width before it becomes a bool.
        case MPV_FORMAT_FLAG:
            return bool(*static_cast<const int*>(property->data));
        default:
            return QVariant();
    }
}

}  // namespace

// Ends the player itself, where a plain destroy would only detach this client. A render context
// made from the handle must be freed before this runs.
void MpvController::HandleDeleter::operator()(mpv_handle* handle) const
{
    Mpv().terminate_destroy(handle);
}

MpvController::MpvController(QObject* parent) : QObject(parent) {}

// The callback holds a raw pointer to this object, so it is cleared first; the handle is destroyed
// after this body, when the members go.
MpvController::~MpvController()
{
    if (mpv_)
        Mpv().set_wakeup_callback(mpv_.get(), nullptr, nullptr);
}

// The reason is stored before the signal goes out, so a directly connected receiver already finds
// it in setupError().
void MpvController::reportSetupFailure(const QString& message)
{
    qCWarning(lcMedia).noquote() << "MpvController:" << message;
    setup_error_ = message;
    emit setupFailed(message);
}

// Returns true only with an initialised handle; after each failure mpv_ is null, and later calls
// stop at their null checks. The early options go in before initialize because mpv reads some of
// them only there.
bool MpvController::create(const MpvController::OptionList& earlyOptions)
{
    const MpvLibrary* library = LoadMpvLibrary();
    if (!library) {
        reportSetupFailure(QStringLiteral("could not load libmpv"));
        return false;
    }
    mpv_.reset(library->create());
    if (!mpv_) {
        reportSetupFailure(QStringLiteral("could not create mpv context"));
        return false;
    }
    for (const auto& option : earlyOptions) {
        // Lives to the end of this round, so the node outlasts the call that reads it.
        MpvBuiltNode node(option.second);
        // A failing option is skipped: mpv keeps its default.
        Mpv().set_option(mpv_.get(), option.first.toUtf8().constData(), MPV_FORMAT_NODE, node.get());
    }
    // The handle is dropped before the failure is reported, so whoever reacts to the signal finds
    // no half-made player.
    if (Mpv().initialize(mpv_.get()) < 0) {
        mpv_.reset();
        reportSetupFailure(QStringLiteral("could not initialize mpv context"));
        return false;
    }
    // wakeup casts this pointer back to a controller, so the object must stay where it is while
    // the callback is set.
    Mpv().set_wakeup_callback(mpv_.get(), &MpvController::wakeup, this);
    return true;
}

// The parameter list must end with MPV_RENDER_PARAM_INVALID. The caller owns the returned context
// and gives it back through destroyRenderContext.
mpv_render_context* MpvController::createRenderContext(mpv_render_param* params)
{
    mpv_render_context* render = nullptr;
    // Without a handle the error code stands in for a result, so both cases share one failure
    // path.
    const int result =
        mpv_ ? Mpv().render_context_create(&render, mpv_.get(), params) : MPV_ERROR_UNINITIALIZED;
    if (result < 0 || !render) {
        reportSetupFailure(QStringLiteral("Could not create render context"));
        return nullptr;
    }
    return render;
}

// The update callback goes first, so libmpv cannot ask for a repaint while the context is being
// freed. For OpenGL the caller must have its GL context current, as the widget's destructor does.
void MpvController::destroyRenderContext(mpv_render_context* render)
{
    if (!render)
        return;
    Mpv().render_context_set_update_callback(render, nullptr, nullptr);
    Mpv().render_context_free(render);
}

// One refused property does not stop the rest. The result is the lowest code met: 0, -4, 0 gives
// -4, and 0 means that none was refused.
int MpvController::observeProperties(const MpvController::PropertyList& properties)
{
    if (!mpv_)
        return MPV_ERROR_UNINITIALIZED;
    int result = 0;
    for (const Property& property : properties) {
        const int observed =
            Mpv().observe_property(mpv_.get(), property.userData, property.name.toUtf8().constData(),
                                   static_cast<mpv_format>(property.format));
        result = qMin(result, observed);
    }
    return result;
}

// The requested messages arrive as MPV_EVENT_LOG_MESSAGE and leave through logMessageByParts.
void MpvController::setLogLevel(const QString& logLevel)
{
    if (mpv_)
        Mpv().request_log_messages(mpv_.get(), logLevel.toUtf8().constData());
}

int MpvController::setOptionVariant(const QString& name, const QVariant& value)
{
    if (!mpv_)
        return MPV_ERROR_UNINITIALIZED;
    MpvBuiltNode node(value);
    return Mpv().set_option(mpv_.get(), name.toUtf8().constData(), MPV_FORMAT_NODE, node.get());
}

// Returns mpv's answer, an invalid QVariant when a command string succeeded, or an error variant.
QVariant MpvController::command(const QVariant& params)
{
    if (!mpv_)
        return MpvErrorVariant(MPV_ERROR_UNINITIALIZED);
    // One word of text (or a list of exactly one) goes as a command string;
    // everything else as a node of the command's words and arguments.
    const bool as_text = params.userType() == QMetaType::QStringList
                             ? params.toStringList().size() == 1
                             : params.userType() != QMetaType::QVariantList && params.canConvert<QString>();
    // mpv parses a command string, so spaces and quotes in it have meaning, while a node passes
    // its arguments untouched. Thus "stop" goes as text, and {"loadfile", "/a b.mkv"} as an array
    // whose path stays whole.
    if (as_text) {
        const int result = Mpv().command_string(mpv_.get(), params.toString().toUtf8().constData());
        return result < 0 ? MpvErrorVariant(result) : QVariant();
    }
    MpvBuiltNode node(params);
    mpv_node result_node;
    const int result = Mpv().command_node(mpv_.get(), node.get(), &result_node);
    if (result < 0)
        return MpvErrorVariant(result);
    // The result's text and lists belong to libmpv, so they are copied before being released. A
    // failed call has left above, with nothing to free.
    const QVariant value = MpvNodeToVariant(result_node);
    Mpv().free_node_contents(&result_node);
    return value;
}

int MpvController::setPropertyVariant(const QString& name, const QVariant& value)
{
    if (!mpv_)
        return MPV_ERROR_UNINITIALIZED;
    MpvBuiltNode node(value);
    return Mpv().set_property(mpv_.get(), name.toUtf8().constData(), MPV_FORMAT_NODE, node.get());
}

// Asking for a node lets mpv choose the type that fits the property. The call is synchronous and
// holds its thread until mpv answers.
QVariant MpvController::getPropertyVariant(const QString& name)
{
    if (!mpv_)
        return MpvErrorVariant(MPV_ERROR_UNINITIALIZED);
    mpv_node node;
    const int result = Mpv().get_property(mpv_.get(), name.toUtf8().constData(), MPV_FORMAT_NODE, &node);
    if (result < 0)
        return MpvErrorVariant(result);
    const QVariant value = MpvNodeToVariant(node);
    Mpv().free_node_contents(&node);
    return value;
}

void MpvController::parseMpvEvents()
{
    // Never waits, so the thread stays free for the player's blocking calls;
    // the extra calls that several wakeups queue find nothing to do.
    while (mpv_) {
        const mpv_event* event = Mpv().wait_event(mpv_.get(), 0);
        if (!event || event->event_id == MPV_EVENT_NONE)
            break;
        // Must finish with the event before the next wait_event, which invalidates it.
        handleMpvEvent(*event);
    }
}

void MpvController::handleMpvEvent(const mpv_event& event)
{
    switch (event.event_id) {
        case MPV_EVENT_LOG_MESSAGE: {
            const auto* message = static_cast<const mpv_event_log_message*>(event.data);
            emit logMessageByParts(QString::fromUtf8(message->prefix), QString::fromUtf8(message->level),
                                   QString::fromUtf8(message->text));
            break;
        }
        case MPV_EVENT_CLIENT_MESSAGE: {
            const auto* message = static_cast<const mpv_event_client_message*>(event.data);
            QStringList args;
            for (int i = 0; i < message->num_args; ++i)
                args << QString::fromUtf8(message->args[i]);
            emit clientMessage(event.reply_userdata, args);
            break;
        }
        // The event carries no size, so the size is read back from the properties.
        case MPV_EVENT_VIDEO_RECONFIG: {
            const QVariant width = getPropertyVariant(QStringLiteral("width"));
            const QVariant height = getPropertyVariant(QStringLiteral("height"));
            const QSize size(width.toInt(), height.toInt());
            if (!IsMpvErrorVariant(width) && !IsMpvErrorVariant(height) && size.width() > 0 &&
                size.height() > 0) {
                if (size != video_size_) {
                    emit videoSizeChanged(size);
                    video_size_ = size;
                }
            } else if (video_size_.width() > 0 && video_size_.height() > 0) {
                // This size stands for no video. After 1280x720, the first reconfiguration without
                // a size emits (-1, -1); the next finds no positive size stored and stays silent.
                video_size_ = QSize(-1, -1);
                emit videoSizeChanged(video_size_);
            }
            break;
        }
        case MPV_EVENT_PROPERTY_CHANGE: {
            const auto* property = static_cast<const mpv_event_property*>(event.data);
            emit mpvPropertyChanged(QString::fromUtf8(property->name), PropertyToVariant(event),
                                    event.reply_userdata);
            break;
        }
        // Starts and ends of files, shutdown and the like pass on as bare numbers, without their
        // event data.
        default:
            emit unhandledMpvEvent(event.event_id);
            break;
    }
}

// mpv forbids calls to its API from this callback. The slot is looked up by name, so
// parseMpvEvents must stay invokable; Qt drops a queued call whose receiver has been deleted.
void MpvController::wakeup(void* controller)
{
    // Runs on a libmpv thread: only queue the drain on the controller's own.
    QMetaObject::invokeMethod(static_cast<MpvController*>(controller), "parseMpvEvents",
                              Qt::QueuedConnection);
}
