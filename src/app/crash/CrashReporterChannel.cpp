/*
 * Moves exact byte counts over a stream socket, where one call may transfer only part, by
 * repeating send or read in a shared loop.
 */
#include "CrashReporterChannel.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {

template <typename Byte, typename Transfer>
bool Whole(Byte* at, size_t size, Transfer transfer)
{
    while (size > 0) {
        const ssize_t n = transfer(at, size);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero from read means the peer closed; bytes already moved are not undone, so the buffer
        // may be partly filled.
        if (n <= 0)
            return false;
        at += n;
        size -= size_t(n);
    }
    return true;
}

}  // namespace

bool SendWhole(int socket, const void* data, size_t size)
{
    return Whole(static_cast<const char*>(data), size,
                 [socket](const char* at, size_t rest) { return send(socket, at, rest, MSG_NOSIGNAL); });
}

bool ReadWhole(int socket, void* data, size_t size)
{
    return Whole(static_cast<char*>(data), size,
                 [socket](char* at, size_t rest) { return read(socket, at, rest); });
}
