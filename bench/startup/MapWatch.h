#pragma once

#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct xcb_connection_t;

// Watches the X server for top-level windows being mapped (MapNotify of the
// root's children), which is "shown" the same way for every program.
class MapWatch {
public:
    MapWatch();
    ~MapWatch();
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

    bool IsConnected() const;

    struct Mapped {
        qint64 pid = 0;  // _NET_WM_PID of the window, 0 when unset
        QSize size;
        QString title;  // _NET_WM_NAME
        unsigned window = 0;
    };
    // The next top-level window (not override-redirect) that is mapped,
    // waiting at most `bound_ms`.
    std::optional<Mapped> WaitForMap(int bound_ms);
    // Follows the drawing into a mapped window (X DAMAGE) until none came for
    // `quiet_ms`, at most `bound_ms`; gives the time of the last drawing on
    // `clock_ns` (a monotonic clock in nanoseconds), or none when it never
    // went quiet.
    std::optional<qint64> WaitForLastPaint(unsigned window, int quiet_ms, int bound_ms,
                                           const std::function<qint64()>& clock_ns);
    // Forgets events that arrived before now.
    void Drain();

private:
    struct Disconnect {
        void operator()(xcb_connection_t* connection) const;
    };
    Mapped Describe(unsigned window);

    std::unique_ptr<xcb_connection_t, Disconnect> connection_;
    unsigned root_ = 0;
    unsigned pid_atom_ = 0;
    unsigned name_atom_ = 0;
    unsigned utf8_atom_ = 0;
    int damage_event_ = -1;  // first event number of DAMAGE, -1 without it
};
