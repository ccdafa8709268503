#include "EnvelopeLog.h"

#include "realtime/rules/MessageLogText.h"

#include <QDebug>
#include <QLoggingCategory>

void LogEnvelope(const char* prefix, const google::protobuf::Message& message)
{
    if (!QLoggingCategory::defaultCategory()->isDebugEnabled())
        return;
    qDebug().noquote() << QString::fromUtf8(prefix) + MessageLogText(message);
}
