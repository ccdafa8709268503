#pragma once

#include <functional>
#include <utility>

// A part of a window made the first time it is asked for, so that a window
// does not build (and style) what its user may never open. The part belongs
// to its Qt parent; this only remembers it.
template <typename Widget>
class OnDemand {
public:
    explicit OnDemand(std::function<Widget*()> make) : make_(std::move(make)) {}
    OnDemand(const OnDemand&) = delete;
    OnDemand& operator=(const OnDemand&) = delete;

    Widget* get()
    {
        if (!widget_)
            widget_ = make_();
        return widget_;
    }
    Widget* operator->() { return get(); }
    // Null until it was first asked for.
    Widget* made() const { return widget_; }
    // Made and not hidden.
    bool IsOpen() const { return widget_ && !widget_->isHidden(); }

private:
    std::function<Widget*()> make_;
    Widget* widget_ = nullptr;
};
