#pragma once

#include <QPoint>

#include <memory>

// Moves the pointer of the X display and clicks its first button through
// the XTest extension, as a user's mouse would, so a test can drive the
// windows of another process. libX11 and libXtst are loaded at run time: the
// test needs no development files of them.
class XTestPointer {
public:
    XTestPointer();
    ~XTestPointer();
    XTestPointer(const XTestPointer&) = delete;
    XTestPointer& operator=(const XTestPointer&) = delete;

    // False when the libraries or the display cannot be opened.
    bool IsUsable() const;
    void MoveTo(const QPoint& global);
    void Click(const QPoint& global);

private:
    struct Api;
    std::unique_ptr<Api> api_;
};
