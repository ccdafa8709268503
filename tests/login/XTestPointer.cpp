/*
 * Opens libX11, libXtst and the default display at run time and sends made-up motion and button
 * events through them. Api does all of the loading in its constructor and keeps the display null
 * when any step fails. That null is the one sign of failure: IsUsable tests it, and MoveTo and
 * Click do nothing when it is set.
 */
#include "XTestPointer.h"

#include <dlfcn.h>

namespace {

struct LibraryCloser {
    // unique_ptr calls its deleter only for a handle that is not null, so a failed dlopen does not
    // reach dlclose.
    void operator()(void* handle) const { dlclose(handle); }
};
using Library = std::unique_ptr<void, LibraryCloser>;

using OpenDisplay = void* (*)(const char*);
using CloseDisplay = int (*)(void*);
using Flush = int (*)(void*);
using FakeMotion = int (*)(void*, int, int, int, unsigned long);
using FakeButton = int (*)(void*, unsigned int, int, unsigned long);

}  // namespace

struct XTestPointer::Api {
    Library x11{dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL)};
    Library xtst{dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL)};
    CloseDisplay close_display = nullptr;
    Flush flush = nullptr;
    FakeMotion fake_motion = nullptr;
    FakeButton fake_button = nullptr;
    struct DisplayCloser {
        CloseDisplay close = nullptr;
        void operator()(void* display) const { close(display); }
    };
    // Must stay the last member. Members are destroyed in reverse order, so the display is closed
    // while libX11, which holds the closing function, is still loaded.
    std::unique_ptr<void, DisplayCloser> display{nullptr, DisplayCloser{}};

    Api()
    {
        if (!x11 || !xtst) {
            return;
        }
        auto open_display = reinterpret_cast<OpenDisplay>(dlsym(x11.get(), "XOpenDisplay"));
        close_display = reinterpret_cast<CloseDisplay>(dlsym(x11.get(), "XCloseDisplay"));
        flush = reinterpret_cast<Flush>(dlsym(x11.get(), "XFlush"));
        fake_motion = reinterpret_cast<FakeMotion>(dlsym(xtst.get(), "XTestFakeMotionEvent"));
        fake_button = reinterpret_cast<FakeButton>(dlsym(xtst.get(), "XTestFakeButtonEvent"));
        if (!open_display || !close_display || !flush || !fake_motion || !fake_button) {
            return;
        }
        // A null name means the display named by the DISPLAY variable; the result is null when it
        // cannot be opened.
        display = std::unique_ptr<void, DisplayCloser>(open_display(nullptr), DisplayCloser{close_display});
    }
};

XTestPointer::XTestPointer() : api_(std::make_unique<Api>()) {}

// Defined here because the header only declares Api, and unique_ptr needs the full type to delete
// it.
XTestPointer::~XTestPointer() = default;

bool XTestPointer::IsUsable() const
{
    return api_->display != nullptr;
}

void XTestPointer::MoveTo(const QPoint& global)
{
    if (!IsUsable()) {
        return;
    }
    // Screen -1: the screen the pointer is on.
    api_->fake_motion(api_->display.get(), -1, global.x(), global.y(), 0);
    // Xlib buffers requests; without the flush the move could stay in this process.
    api_->flush(api_->display.get());
}

void XTestPointer::Click(const QPoint& global)
{
    if (!IsUsable()) {
        return;
    }
    MoveTo(global);
    // Press, then release 20 milliseconds later. The events carry no position and act where the
    // pointer is, hence the move first.
    api_->fake_button(api_->display.get(), 1, 1, 0);
    api_->fake_button(api_->display.get(), 1, 0, 20);
    api_->flush(api_->display.get());
}
