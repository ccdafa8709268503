// The Socket.IO client's decoding of what a server sends: Engine.IO open
// payloads, Socket.IO packets, refusal reasons and binary events with their
// attachments, and the encoding of what was decoded.
#include "sio/Packet.h"

#include <algorithm>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    sio::packet::OpenInfo open;
    sio::packet::ParseOpen(text, &open);
    sio::packet::SocketPacket packet;
    if (!sio::packet::ParseSocketPacket(text, &packet))
        return 0;
    sio::packet::RefusalReason(packet.data);
    sio::packet::EncodeSocketPacket(packet);
    // As many attachments as the packet announces, within reason, and one
    // short of it.
    const int announced = std::min(std::max(packet.attachments, 0), 16);
    std::vector<QByteArray> attachments(size_t(announced), QByteArray("\x01\x02", 2));
    sio::packet::DecodeEvent(packet, attachments);
    if (!attachments.empty()) {
        attachments.pop_back();
        sio::packet::DecodeEvent(packet, attachments);
    }
    return 0;
}
