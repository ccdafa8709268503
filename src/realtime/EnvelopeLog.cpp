#include "EnvelopeLog.h"

#include "common/Logging.h"
#include "realtime/rules/MessageLogText.h"
#include "sio/Message.h"

#include <google/protobuf/message.h>

#include <string>

void LogEnvelope(const char* prefix, const google::protobuf::Message& message)
{
    // The stream is evaluated only when the category's debug level is on, so
    // the costly text form is built only then.
    qCDebug(lcRealtime).noquote() << QString::fromUtf8(prefix) + MessageLogText(message);
}

bool ReadEventEnvelope(const sio::event& event, const char* tag, const char* parse_failure,
                       google::protobuf::Message* envelope)
{
    const sio::message* payload = event.GetMessage();
    if (!payload || !payload->IsBinary()) {
        qCWarning(lcRealtime) << tag << "ignored: the first argument is not binary";
        return false;
    }
    if (!envelope->ParseFromString(payload->GetBinary())) {
        qCWarning(lcRealtime) << parse_failure;
        return false;
    }
    LogEnvelope((std::string(tag) + ": ").c_str(), *envelope);
    return true;
}
