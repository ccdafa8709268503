#pragma once

namespace google {
namespace protobuf {
class Message;
}  // namespace protobuf
}  // namespace google

// Writes one debug line: `prefix` followed by the masked text form of
// `message`. The text form is costly, so it is built only when debug output is
// on.
void LogEnvelope(const char* prefix, const google::protobuf::Message& message);
