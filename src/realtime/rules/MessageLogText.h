#pragma once

#include <QString>

#include <string>

namespace google {
namespace protobuf {
class Message;
}  // namespace protobuf
}  // namespace google

// True for the names of fields that hold secrets: sessions, tokens, passwords
// and keys.
bool IsSecretFieldName(const QString& field_name);

// The multi-line protobuf text form of a message for a log line, with every
// string or bytes field whose name IsSecretFieldName shown as "***", at any
// depth.
QString MessageLogText(const google::protobuf::Message& message);

// The same text, appended to `out` (UTF-8; in fact ASCII, as the text form
// escapes every other byte).
void AppendMessageLogText(const google::protobuf::Message& message, std::string* out);
// The same again for a message just parsed from `wire` without error, read
// from those bytes where it can be: far cheaper than walking the message.
void AppendMessageLogText(const google::protobuf::Message& message, const std::string& wire,
                          std::string* out);
