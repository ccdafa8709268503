/*
 * Builds messages through two factories, each filling one payload and leaving the other at its
 * default, and events from parts moved in.
 */
#include "Message.h"

#include <utility>

namespace sio {

message message::Binary(std::string bytes)
{
    message m;
    m.is_binary_ = true;
    m.binary_ = std::move(bytes);
    return m;
}

message message::Json(const QJsonValue& value)
{
    message m;
    m.json_ = value;
    return m;
}

event::event(std::string nsp, std::string name, message_list messages)
    : nsp_(std::move(nsp)), name_(std::move(name)), messages_(std::move(messages))
{
}

}  // namespace sio
