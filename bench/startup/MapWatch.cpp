/*
 * Watches the X server, over a connection of its own, for top-level windows being mapped and for
 * the last paint in one of them. The constructor subscribes to the root window's events and looks
 * for the DAMAGE extension; WaitForMap then returns the next window mapped, whose id
 * WaitForLastPaint takes. Both waits and Drain read the same event queue and free what they do not
 * want, so they must run one after another. A failed connection leaves the root at 0, which
 * IsConnected reports and callers need to check first.
 */
#include "MapWatch.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace {

// xcb allocates replies with malloc, so they must go back through free, not delete.
template <typename Reply>
struct FreeReply {
    void operator()(Reply* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply<Reply>>;

// Waits for the server's answer. The 0 after the connection has the server create a name it does
// not know yet; a result of 0 means the request failed.
unsigned Atom(xcb_connection_t* c, const char* name)
{
    ReplyPtr<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
    return atom ? atom->atom : 0;
}

}  // namespace

// Also right for a failed connection: xcb_connect returns an object even then, and it has to be
// released this way.
void MapWatch::Disconnect::operator()(xcb_connection_t* connection) const
{
    xcb_disconnect(connection);
}

MapWatch::MapWatch() : connection_(xcb_connect(nullptr, nullptr))
{
    if (xcb_connection_has_error(connection_.get()))
        return;
    xcb_connection_t* c = connection_.get();
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Reports the mapping of the root's direct children, without taking the window manager's role.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root_, XCB_CW_EVENT_MASK, &mask);
    pid_atom_ = Atom(c, "_NET_WM_PID");
    name_atom_ = Atom(c, "_NET_WM_NAME");
    utf8_atom_ = Atom(c, "UTF8_STRING");
    // This reply belongs to xcb's own cache and must not be freed, hence the plain pointer.
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
    if (damage && damage->present) {
        // DAMAGE requires a client to negotiate the version before its other requests. Without an
        // answer damage_event_ is not set, and WaitForLastPaint returns nothing.
        ReplyPtr<xcb_damage_query_version_reply_t> version(xcb_damage_query_version_reply(
            c, xcb_damage_query_version(c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), nullptr));
        if (version)
            damage_event_ = damage->first_event;
    }
    xcb_flush(c);
}

MapWatch::~MapWatch() = default;

bool MapWatch::IsConnected() const
{
    return root_ != 0;
}

// Throws away what is already queued, so that a later WaitForMap does not report a window mapped
// earlier.
void MapWatch::Drain()
{
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_.get()))
        std::free(event);
}

// The window may be gone by now or lack a property; a request that fails leaves its field at the
// default.
MapWatch::Mapped MapWatch::Describe(unsigned window)
{
    xcb_connection_t* c = connection_.get();
    Mapped mapped;
    ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    if (geometry)
        mapped.size = QSize(geometry->width, geometry->height);
    ReplyPtr<xcb_get_property_reply_t> pid(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, pid_atom_, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    // One 32-bit value is 4 bytes; an absent property has length 0 and is skipped.
    if (pid && xcb_get_property_value_length(pid.get()) == 4)
        mapped.pid = *static_cast<const uint32_t*>(xcb_get_property_value(pid.get()));
    // The length is in 32-bit units, so up to 1024 bytes of title are read.
    ReplyPtr<xcb_get_property_reply_t> name(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name_atom_, utf8_atom_, 0, 256), nullptr));
    if (name)
        mapped.title = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(name.get())),
                                         xcb_get_property_value_length(name.get()));
    mapped.window = window;
    return mapped;
}

std::optional<MapWatch::Mapped> MapWatch::WaitForMap(int bound_ms)
{
    xcb_connection_t* c = connection_.get();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(bound_ms);
    while (std::chrono::steady_clock::now() < deadline) {
        xcb_generic_event_t* event = xcb_poll_for_event(c);
        if (!event) {
            if (xcb_connection_has_error(c))
                return std::nullopt;
            // Sleeps until the server sends something, for 10 ms at most, so the deadline is
            // checked again soon.
            pollfd descriptor{xcb_get_file_descriptor(c), POLLIN, 0};
            poll(&descriptor, 1, 10);
            continue;
        }
        // The top bit marks events sent by another client; masking it off makes 0x93 count as
        // 0x13, MapNotify.
        const bool is_map = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
        const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
        // Menus and tooltips set override_redirect and are passed over. The map fields are read
        // only once the type is known, and the id is copied before the event is freed.
        const bool top_level = is_map && map->event == root_ && !map->override_redirect;
        const unsigned window = is_map ? map->window : 0;
        std::free(event);
        if (top_level)
            return Describe(window);
    }
    return std::nullopt;
}

// Returns the time of the last paint, by the caller's clock, once quiet_ms have passed without
// another. With a quiet time of 500 ms and paints at 40 and 130 ms, it returns the 130 ms point at
// about 630 ms. If nothing is painted, the result is the start time. It returns nothing when
// painting goes on until the bound or the connection fails, so bound_ms must be larger than
// quiet_ms.
std::optional<qint64> MapWatch::WaitForLastPaint(unsigned window, int quiet_ms, int bound_ms,
                                                 const std::function<qint64()>& clock_ns)
{
    if (damage_event_ < 0)
        return std::nullopt;
    xcb_connection_t* c = connection_.get();
    const xcb_damage_damage_t damage = xcb_generate_id(c);
    // Raw rectangles report each paint as it happens; the other levels hold back events until the
    // damage is subtracted.
    xcb_damage_create(c, damage, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_flush(c);
    const qint64 start = clock_ns();
    qint64 last_paint = start;
    std::optional<qint64> result;
    while (clock_ns() - start < qint64(bound_ms) * 1000000) {
        if (clock_ns() - last_paint >= qint64(quiet_ms) * 1000000) {
            result = last_paint;
            break;
        }
        xcb_generic_event_t* event = xcb_poll_for_event(c);
        if (!event) {
            if (xcb_connection_has_error(c))
                break;
            pollfd descriptor{xcb_get_file_descriptor(c), POLLIN, 0};
            poll(&descriptor, 1, 5);
            continue;
        }
        // The server assigns extension event codes at run time, so the code is compared with the
        // base found in the constructor.
        if ((event->response_type & 0x7f) == damage_event_ + XCB_DAMAGE_NOTIFY &&
            reinterpret_cast<const xcb_damage_notify_event_t*>(event)->drawable == window)
            last_paint = clock_ns();
        std::free(event);
    }
    // Reached on every way out of the loop, so the server stops reporting this window.
    xcb_damage_destroy(c, damage);
    xcb_flush(c);
    return result;
}
