/*
 * Builds a circle list entry from server JSON; "owner" arrives as an object, of which just the id
 * is kept.
 */
#include "VLGroupInfo.h"

#include "JsonRead.h"

VLGroupInfo::VLGroupInfo(const QJsonObject& json)
    : id(json::ReadInt(json.value(QLatin1String("id")))),
      name(json::ReadString(json.value(QLatin1String("name")))),
      description(json::ReadString(json.value(QLatin1String("description")))),
      portrait_qc(json::ReadString(json.value(QLatin1String("portrait_qc")))),
      owner(json::ReadInt(json::ReadObject(json.value(QLatin1String("owner"))).value(QLatin1String("id"))))
{
}
