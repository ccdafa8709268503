/*
 * Fills the record from a flat JSON object; a missing key gives 0 or an empty string.
 */
#include "VLAtMemberInfo.h"

#include "JsonRead.h"

VLAtMemberInfo::VLAtMemberInfo(const QJsonObject& json)
    : member(json::ReadInt(json.value(QLatin1String("member")))),
      portrait_qc(json::ReadString(json.value(QLatin1String("portrait_qc")))),
      alias(json::ReadString(json.value(QLatin1String("alias"))))
{
}
