#pragma once

#include "Message.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <string>
#include <vector>

// Wire format of Engine.IO 4 (WebSocket transport) and Socket.IO 5 packets.
// Pure functions, so the bytes can be checked without a connection.
namespace sio::packet {

// Engine.IO packet types: the first character of every text frame.
enum class EngineType : char {
    Open = '0',
    Close = '1',
    Ping = '2',
    Pong = '3',
    Message = '4',
    Upgrade = '5',
    Noop = '6',
};

// Socket.IO packet types: the character after the Engine.IO message type.
enum class SocketType : int {
    Connect = 0,
    Disconnect = 1,
    Event = 2,
    Ack = 3,
    ConnectError = 4,
    BinaryEvent = 5,
    BinaryAck = 6,
};

// The parameters of the Engine.IO open packet ("0{...}").
struct OpenInfo {
    QString sid;
    int ping_interval_ms = 0;
    int ping_timeout_ms = 0;
};

// Parses the payload that follows the open packet's type character; the ping
// times are rounded to whole milliseconds. False when it is not a JSON object
// with a session id and both ping times as numbers, the interval at least 1 ms,
// the timeout not negative, neither over an hour.
bool ParseOpen(const QString& payload, OpenInfo* info);

struct SocketPacket {
    SocketType type = SocketType::Event;
    std::string nsp = "/";
    int attachments = 0;  // binary frames that follow (binary types only)
    qint64 ack_id = -1;   // -1 when absent
    QJsonValue data = QJsonValue(QJsonValue::Undefined);
};

// Parses a Socket.IO packet: the text of an Engine.IO message without its
// leading '4'. False on anything malformed.
bool ParseSocketPacket(const QString& text, SocketPacket* packet);

// The reason a server gave for refusing a namespace, from the data of its
// CONNECT_ERROR: a text (python-socketio), an object's "message" (socket.io),
// or empty when it gave none.
QString RefusalReason(const QJsonValue& data);

// Encodes a Socket.IO packet as a whole Engine.IO text frame (with the '4').
QString EncodeSocketPacket(const SocketPacket& packet);

// The frames of one outgoing event: the text frame and its binary frames.
struct Frames {
    QString text;
    std::vector<QByteArray> binaries;
};

// An event with its arguments; binary arguments become placeholders in the
// JSON array and follow as binary frames, in order.
Frames EncodeEvent(const std::string& nsp, const std::string& name, const message_list& args);

// Builds the event of a parsed (binary) event packet once its attachments
// have arrived. Top-level placeholders become binary messages; false when the
// data is not an array starting with a name or a placeholder is out of range.
std::optional<event> DecodeEvent(const SocketPacket& packet, const std::vector<QByteArray>& attachments);

}  // namespace sio::packet
