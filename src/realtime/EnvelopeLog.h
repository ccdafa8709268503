#pragma once

namespace google {
namespace protobuf {
class Message;
}  // namespace protobuf
}  // namespace google
namespace sio {
class event;
}

// Writes one debug line of vl.realtime: `prefix` followed by the masked text
// form of `message`. The text form is costly, so it is built only when that
// category's debug level is on.
void LogEnvelope(const char* prefix, const google::protobuf::Message& message);

// Reads the envelope a received event carries as its one binary argument and
// logs it with LogEnvelope after "<tag>: ". False, with a warning and nothing
// logged of the envelope, when the argument is not binary ("<tag> ignored:
// the first argument is not binary") or does not parse (`parse_failure`).
bool ReadEventEnvelope(const sio::event& event, const char* tag, const char* parse_failure,
                       google::protobuf::Message* envelope);
