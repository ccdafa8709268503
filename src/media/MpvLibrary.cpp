/*
 * Opens libmpv at run time and fills the table through which the media code calls it. The first
 * call of either accessor does the loading, and its outcome, good or bad, is kept for the rest of
 * the process. LoadMpvLibrary must be asked first, as it checks that the table is complete; Mpv
 * hands it out unchecked.
 */
#include "MpvLibrary.h"

#include "SharedLibrary.h"
#include "common/Logging.h"

#include <QByteArray>

namespace {

// The file of the library whose headers the client is built with: its
// major API version is the number of its file name.
QByteArray LibraryFileName()
{
    // The major number sits above the low 16 bits: 0x20001 >> 16 is 2, which gives "libmpv.so.2".
    return QByteArrayLiteral("libmpv.so.") + QByteArray::number(int(MPV_CLIENT_API_VERSION >> 16));
}

// The function type is deduced from the table's field, so the cast matches libmpv's declaration.
template <typename Function>
bool Resolve(const SharedLibrary& library, const char* name, Function* function)
{
    *function = reinterpret_cast<Function>(library.Symbol(name));
    if (!*function)
        qCWarning(lcMedia) << "libmpv lacks" << name;
    return *function != nullptr;
}

// Keeps the library object beside the pointers taken from it, so both last equally long.
struct LoadedMpv {
    SharedLibrary library{LibraryFileName().constData()};
    MpvLibrary functions{};
    bool usable = false;

    LoadedMpv()
    {
        if (!library.IsLoaded()) {
            qCWarning(lcMedia).noquote() << "libmpv cannot be loaded:" << library.Error();
            return;
        }
        MpvLibrary& f = functions;
#define VL_RESOLVE(name) Resolve(library, "mpv_" #name, &f.name)
        // The chain stops at the first missing function: that one is logged, and the later entries
        // stay null.
        usable = VL_RESOLVE(create) && VL_RESOLVE(initialize) && VL_RESOLVE(terminate_destroy) &&
                 VL_RESOLVE(set_option) && VL_RESOLVE(set_property) && VL_RESOLVE(get_property) &&
                 VL_RESOLVE(observe_property) && VL_RESOLVE(command_string) && VL_RESOLVE(command_node) &&
                 VL_RESOLVE(free_node_contents) && VL_RESOLVE(request_log_messages) &&
                 VL_RESOLVE(wait_event) && VL_RESOLVE(set_wakeup_callback) &&
                 VL_RESOLVE(render_context_create) && VL_RESOLVE(render_context_free) &&
                 VL_RESOLVE(render_context_render) && VL_RESOLVE(render_context_report_swap) &&
                 VL_RESOLVE(render_context_set_update_callback);
#undef VL_RESOLVE
    }
};

const LoadedMpv& Loaded()
{
    static const LoadedMpv loaded;
    return loaded;
}

}  // namespace

const MpvLibrary* LoadMpvLibrary()
{
    const LoadedMpv& loaded = Loaded();
    return loaded.usable ? &loaded.functions : nullptr;
}

const MpvLibrary& Mpv()
{
    return Loaded().functions;
}
