#pragma once

#include <QJsonValue>

#include <string>
#include <vector>

namespace sio {

// One argument of an event: either raw bytes (sent as a binary attachment) or
// a JSON value.
class message {
public:
    static message Binary(std::string bytes);
    static message Json(const QJsonValue& value);

    bool IsBinary() const { return is_binary_; }
    // The bytes of a binary message; empty for a JSON one.
    const std::string& GetBinary() const { return binary_; }
    // The value of a JSON message; undefined for a binary one.
    const QJsonValue& GetJson() const { return json_; }

private:
    message() = default;

    bool is_binary_ = false;
    std::string binary_;
    QJsonValue json_ = QJsonValue(QJsonValue::Undefined);
};

using message_list = std::vector<message>;

// An event received on a namespace, as handed to the handler of its name.
class event {
public:
    event(std::string nsp, std::string name, message_list messages);

    const std::string& GetNamespace() const { return nsp_; }
    const std::string& GetName() const { return name_; }
    const message_list& GetMessages() const { return messages_; }
    // The first argument, or null when the event has none.
    const message* GetMessage() const { return messages_.empty() ? nullptr : &messages_.front(); }

private:
    std::string nsp_;
    std::string name_;
    message_list messages_;
};

}  // namespace sio
