#pragma once

#include "sio/Message.h"

#include <QtGlobal>

#include <cstdint>
#include <string>

// A received event whose one argument is the fuzzer's input as binary, as
// lib/sio hands an envelope to the real-time client. Log lines are built (as
// with the shipped logging) but not written.
inline sio::event ReceivedEvent(const char* nsp, const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        return true;
    }();
    (void)quiet;
    return sio::event(nsp, "message",
                      {sio::message::Binary(std::string(reinterpret_cast<const char*>(data), size))});
}
