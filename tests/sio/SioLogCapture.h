#pragma once

#include <QString>
#include <QStringList>

// Collects the messages of the Socket.IO client's log category, from any
// thread, while it exists; every message still reaches the handler installed
// before (Qt Test's). One at a time.
class SioLogCapture {
public:
    SioLogCapture();
    ~SioLogCapture();
    SioLogCapture(const SioLogCapture&) = delete;
    SioLogCapture& operator=(const SioLogCapture&) = delete;

    int Count(const QString& message) const;
};
