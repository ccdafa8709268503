#include "EnvelopeLog.h"

#include "common/Logging.h"
#include "realtime/rules/MessageLogText.h"

void LogEnvelope(const char* prefix, const google::protobuf::Message& message)
{
    // The stream is evaluated only when the category's debug level is on, so
    // the costly text form is built only then.
    qCDebug(lcRealtime).noquote() << QString::fromUtf8(prefix) + MessageLogText(message);
}
