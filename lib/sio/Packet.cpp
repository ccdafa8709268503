/*
 * Translates between wire text and packet structures, keeping no state between calls. On the way
 * in, ParseOpen reads the handshake and ParseSocketPacket reads a packet's header and JSON;
 * DecodeEvent then joins that JSON with the binary frames that arrived after it. On the way out,
 * EncodeEvent writes simple events directly and sends the others through a JSON document and
 * EncodeSocketPacket. Both ways out must give the same wire form. The public parsers fill their
 * output only on success, so a refused packet leaves the caller's structure as it was.
 */
#include "Packet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <limits>

namespace sio::packet {

namespace {

const QLatin1String kPlaceholder("_placeholder");
const QLatin1String kNum("num");

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Reads a run of decimal digits at `pos`; false when there is none or it overflows.
bool ReadNumber(const QString& text, int* pos, qint64* value)
{
    const int start = *pos;
    qint64 v = 0;
    while (*pos < text.size() && IsDigit(text.at(*pos))) {
        // Tested before multiplying, because signed overflow is undefined. The limit leaves room
        // for any next digit, so the topmost values, from 9223372036854775800 on, are refused too.
        if (v > (std::numeric_limits<qint64>::max() - 9) / 10)
            return false;
        v = v * 10 + (text.at(*pos).unicode() - '0');
        ++*pos;
    }
    *value = v;
    // Without a digit the position has not moved, which tells a missing number from a real 0.
    return *pos > start;
}

// Any JSON value. QJsonDocument reads only an object or an array at the top,
// so the text is read as the one element of an array.
bool ParseJson(const QString& text, QJsonValue* value)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson('[' + text.toUtf8() + ']', &error);
    // The size test refuses text that is valid only inside the added brackets: "1,2" would give
    // two elements and an empty text none.
    if (error.error != QJsonParseError::NoError || doc.array().size() != 1)
        return false;
    *value = doc.array().at(0);
    return true;
}

// Scalars and undefined give an empty string, so a packet without data ends after its header.
QString Compact(const QJsonValue& value)
{
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    return QString();
}

// A ping time of the open packet in whole milliseconds, which is what a timer
// takes; a server may send fractions. False when it is no number or out of
// [min_ms, one hour].
bool ReadPingTime(const QJsonValue& value, double min_ms, int* ms)
{
    if (!value.isDouble())
        return false;
    const double rounded = std::round(value.toDouble());
    // Written as a negated range so that NaN fails as well. Rounding comes first: with a minimum
    // of 1, 0.5 becomes 1 and passes, while 0.4 becomes 0 and is refused. The upper bound also
    // keeps the cast to int in range.
    if (!(rounded >= min_ms && rounded <= 3600000))
        return false;
    *ms = static_cast<int>(rounded);
    return true;
}

}  // namespace

bool ParseOpen(const QString& payload, OpenInfo* info)
{
    QJsonValue value;
    if (!ParseJson(payload, &value) || !value.isObject())
        return false;
    const QJsonObject object = value.toObject();
    const QJsonValue sid = object.value(QLatin1String("sid"));
    int interval_ms = 0;
    int timeout_ms = 0;
    if (!sid.isString() || !ReadPingTime(object.value(QLatin1String("pingInterval")), 1, &interval_ms) ||
        !ReadPingTime(object.value(QLatin1String("pingTimeout")), 0, &timeout_ms))
        return false;
    info->sid = sid.toString();
    info->ping_interval_ms = interval_ms;
    info->ping_timeout_ms = timeout_ms;
    return true;
}

// Reads the fields from left to right, each step leaving pos at the next one. For 51-/chat,7["a"]
// the type is 5, the count 1, the namespace /chat, the ack id 7, and the rest is JSON.
bool ParseSocketPacket(const QString& text, SocketPacket* packet)
{
    if (text.isEmpty() || !IsDigit(text.at(0)))
        return false;
    const int type = text.at(0).unicode() - '0';
    // The type is a single digit, so 7 to 9 must be refused before the cast to the enum.
    if (type > static_cast<int>(SocketType::BinaryAck))
        return false;
    SocketPacket p;
    p.type = static_cast<SocketType>(type);
    int pos = 1;

    if (p.type == SocketType::BinaryEvent || p.type == SocketType::BinaryAck) {
        qint64 count = 0;
        // Binary types must have both the count and the dash. The cap on the count makes the
        // narrowing to int below lossless.
        if (!ReadNumber(text, &pos, &count) || pos >= text.size() || text.at(pos) != QLatin1Char('-') ||
            count > 100000)
            return false;
        p.attachments = static_cast<int>(count);
        ++pos;
    }

    // Without a slash the namespace stays "/". Without a comma the name runs to the end of the
    // text, as in 1/chat, and the steps below find nothing left to read.
    if (pos < text.size() && text.at(pos) == QLatin1Char('/')) {
        const int comma = text.indexOf(QLatin1Char(','), pos);
        const int end = comma < 0 ? text.size() : comma;
        p.nsp = text.mid(pos, end - pos).toStdString();
        pos = comma < 0 ? end : end + 1;
    }

    // Digits here are taken as the ack id, never as data; the JSON starts at the first character
    // that is not a digit.
    if (pos < text.size() && IsDigit(text.at(pos))) {
        qint64 id = 0;
        if (!ReadNumber(text, &pos, &id))
            return false;
        p.ack_id = id;
    }

    // When nothing is left, data stays undefined, and the switch below decides whether the type
    // allows that.
    if (pos < text.size()) {
        if (!ParseJson(text.mid(pos), &p.data))
            return false;
    }

    // What each type must carry.
    switch (p.type) {
        case SocketType::Event:
        case SocketType::BinaryEvent:
        case SocketType::Ack:
        case SocketType::BinaryAck:
            if (!p.data.isArray())
                return false;
            // An ack id is optional for an event but required for an ack; -1 means that none was
            // read.
            if ((p.type == SocketType::Ack || p.type == SocketType::BinaryAck) && p.ack_id < 0)
                return false;
            break;
        case SocketType::ConnectError:
            if (!p.data.isObject() && !p.data.isString() && !p.data.isUndefined())
                return false;
            break;
        case SocketType::Connect:
        case SocketType::Disconnect:
            break;
    }
    *packet = p;
    return true;
}

QString RefusalReason(const QJsonValue& data)
{
    if (data.isString())
        return data.toString();
    // toObject gives an empty object for any other kind of value, so missing data ends as an empty
    // string.
    return data.toObject().value(QLatin1String("message")).toString();
}

// Writes the fields in the order ParseSocketPacket reads them, after the Engine.IO type. A Connect
// for /chat without data becomes 40/chat, with the comma kept.
QString EncodeSocketPacket(const SocketPacket& packet)
{
    QString text;
    text += QLatin1Char(static_cast<char>(EngineType::Message));
    text += QString::number(static_cast<int>(packet.type));
    if (packet.type == SocketType::BinaryEvent || packet.type == SocketType::BinaryAck)
        text += QString::number(packet.attachments) + QLatin1Char('-');
    // The default namespace is left out, since the parser assumes "/" when it finds none.
    const bool has_nsp = !packet.nsp.empty() && packet.nsp != "/";
    if (has_nsp)
        text += QString::fromStdString(packet.nsp) + QLatin1Char(',');
    if (packet.ack_id >= 0)
        text += QString::number(packet.ack_id);
    text += Compact(packet.data);
    return text;
}

namespace {

// True for text that JSON writes as it stands inside quotes.
bool IsPlainJsonText(const std::string& text)
{
    // Bytes of 0x80 and above fail whether char is signed or not, so a name outside ASCII takes
    // the JSON document path.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; });
}

// The common case written directly: a plain event name and binary arguments
// alone (every answer of the client), without a JSON document to build.
std::optional<Frames> EncodeBinaryEvent(const std::string& nsp, const std::string& name,
                                        const message_list& args)
{
    // An empty argument list passes all_of, so an event with a name alone is written here too.
    if (!IsPlainJsonText(name) ||
        !std::all_of(args.begin(), args.end(), [](const message& arg) { return arg.IsBinary(); }))
        return std::nullopt;
    Frames frames;
    std::string text;
    text += static_cast<char>(EngineType::Message);
    // Without arguments the plain event type is used, with no count: 42["a"]. One binary argument
    // gives 451-["a",{"_placeholder":true,"num":0}].
    if (args.empty()) {
        text += static_cast<char>('0' + static_cast<int>(SocketType::Event));
    } else {
        text += static_cast<char>('0' + static_cast<int>(SocketType::BinaryEvent));
        text += std::to_string(args.size());
        text += '-';
    }
    if (!nsp.empty() && nsp != "/") {
        text += nsp;
        text += ',';
    }
    text += "[\"";
    text += name;
    text += '"';
    for (size_t index = 0; index < args.size(); ++index) {
        // Keys in the order a JSON object of Qt writes them: sorted.
        text += ",{\"_placeholder\":true,\"num\":";
        text += std::to_string(index);
        text += '}';
        const std::string& bytes = args[index].GetBinary();
        // Copies the bytes with their explicit length, so zero bytes survive and the frames do not
        // depend on the arguments' lifetime.
        frames.binaries.emplace_back(bytes.data(), static_cast<int>(bytes.size()));
    }
    text += ']';
    frames.text = QString::fromStdString(text);
    return frames;
}

}  // namespace

Frames EncodeEvent(const std::string& nsp, const std::string& name, const message_list& args)
{
    if (std::optional<Frames> direct = EncodeBinaryEvent(nsp, name, args))
        return std::move(*direct);
    Frames frames;
    QJsonArray array;
    array.append(QString::fromStdString(name));
    for (const message& arg : args) {
        if (arg.IsBinary()) {
            QJsonObject placeholder;
            placeholder.insert(kPlaceholder, true);
            // The number is taken before the bytes are appended, so it equals their index among
            // the binary frames.
            placeholder.insert(kNum, static_cast<int>(frames.binaries.size()));
            array.append(placeholder);
            frames.binaries.push_back(
                QByteArray(arg.GetBinary().data(), static_cast<int>(arg.GetBinary().size())));
        } else {
            // An undefined value has no JSON form; it travels as null.
            array.append(arg.GetJson().isUndefined() ? QJsonValue(QJsonValue::Null) : arg.GetJson());
        }
    }
    SocketPacket packet;
    // The type follows from what was collected: "hi" with the JSON number 5 has no binaries and
    // becomes 42["hi",5].
    packet.type = frames.binaries.empty() ? SocketType::Event : SocketType::BinaryEvent;
    packet.nsp = nsp;
    packet.attachments = static_cast<int>(frames.binaries.size());
    packet.data = array;
    frames.text = EncodeSocketPacket(packet);
    return frames;
}

std::optional<event> DecodeEvent(const SocketPacket& packet, const std::vector<QByteArray>& attachments)
{
    if (!packet.data.isArray())
        return std::nullopt;
    const QJsonArray array = packet.data.toArray();
    if (array.isEmpty() || !array.at(0).isString())
        return std::nullopt;
    message_list args;
    args.reserve(static_cast<size_t>(array.size() - 1));
    for (int i = 1; i < array.size(); ++i) {
        const QJsonValue value = array.at(i);
        const QJsonObject object = value.toObject();
        // An object that lacks a true marker or a numeric index is ordinary JSON and is passed on
        // unchanged.
        if (value.isObject() && object.value(kPlaceholder).toBool() && object.value(kNum).isDouble()) {
            const double num = object.value(kNum).toDouble();
            // The range is tested first, so the cast to int only sees small values. With two
            // attachments, 0 and 1 pass, while 2 and 0.5 refuse the whole event.
            if (num < 0 || num >= static_cast<double>(attachments.size()) || num != static_cast<int>(num))
                return std::nullopt;
            const QByteArray& bytes = attachments[static_cast<size_t>(num)];
            args.push_back(
                message::Binary(std::string(bytes.constData(), static_cast<size_t>(bytes.size()))));
        } else {
            args.push_back(message::Json(value));
        }
    }
    return event(packet.nsp, array.at(0).toString().toStdString(), std::move(args));
}

}  // namespace sio::packet
