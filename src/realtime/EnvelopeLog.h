#pragma once

#include "sio/RepeatedLine.h"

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

// Reads the envelopes of one connection's events. Used on one thread at a
// time, the connection's.
class EnvelopeReader {
public:
    EnvelopeReader(const char* tag, const char* parse_failure);

    // Reads the envelope the event carries as its one binary argument and
    // logs it with LogEnvelope after "<tag>: ". False, with a warning and
    // nothing logged of the envelope, when the argument is not binary ("<tag>
    // ignored: the first argument is not binary") or does not parse
    // (`parse_failure`). A run of such refusals writes its first warning and
    // then the count of its repeats (sio::RepeatedLine): a flood of garbage
    // writes a few lines, not one each. An envelope read ends the run.
    bool Read(const sio::event& event, google::protobuf::Message* envelope);
    // Writes what a run held back, when the connection ends.
    void EndRefusalRuns();

private:
    const char* tag_;
    const char* parse_failure_;
    sio::RepeatedLine not_binary_;
    sio::RepeatedLine not_parsed_;
};
