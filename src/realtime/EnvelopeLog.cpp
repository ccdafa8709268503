/*
 * Turns a connection's binary events into protobuf messages and writes them to the debug log. The
 * reader checks the payload, parses it and logs the result; refusals are counted in two runs, one
 * per reason, which a successful read ends.
 */
#include "EnvelopeLog.h"

#include "common/Logging.h"
#include "realtime/rules/MessageLogText.h"
#include "sio/Message.h"

#include <google/protobuf/message.h>

#include <string>

namespace {

// The line is built in one buffer, and only when the category's debug level
// is on: the text form is the costly part.
void LogLine(const char* tag, const char* separator, const google::protobuf::Message& message,
             const std::string* wire = nullptr)
{
    if (!lcRealtime().isDebugEnabled())
        return;
    // Reserved up front to spare regrowth: 100 wire bytes reserve 256 + 800 = 1056.
    std::string line;
    // The text form of an envelope is several times its wire size.
    line.reserve(256 + (wire ? 8 * wire->size() : 0));
    line.append(tag);
    line.append(separator);
    if (wire)
        AppendMessageLogText(message, *wire, &line);
    else
        AppendMessageLogText(message, &line);
    qCDebug(lcRealtime).noquote() << QString::fromUtf8(line.data(), static_cast<int>(line.size()));
}

}  // namespace

void LogEnvelope(const char* prefix, const google::protobuf::Message& message)
{
    LogLine(prefix, "", message);
}

EnvelopeReader::EnvelopeReader(const char* tag, const char* parse_failure)
    : tag_(tag),
      parse_failure_(parse_failure),
      not_binary_(&lcRealtime, QtWarningMsg,
                  QString::fromUtf8(tag) + QStringLiteral(" ignored: the first argument is not binary")),
      not_parsed_(&lcRealtime, QtWarningMsg, QString::fromUtf8(parse_failure))
{
}

// On a failed parse the envelope may be partly filled, so callers must not use it after false.
bool EnvelopeReader::Read(const sio::event& event, google::protobuf::Message* envelope)
{
    const sio::message* payload = event.GetMessage();
    // A refusal of one kind does not end the other's run.
    if (!payload || !payload->IsBinary()) {
        if (not_binary_.First())
            qCWarning(lcRealtime) << tag_ << "ignored: the first argument is not binary";
        return false;
    }
    if (!envelope->ParseFromString(payload->GetBinary())) {
        if (not_parsed_.First())
            qCWarning(lcRealtime) << parse_failure_;
        return false;
    }
    // Ended before the envelope is logged, so held-back counts come ahead of its line.
    EndRefusalRuns();
    LogLine(tag_, ": ", *envelope, &payload->GetBinary());
    return true;
}

void EnvelopeReader::EndRefusalRuns()
{
    not_binary_.EndRun();
    not_parsed_.EndRun();
}
