/*
 * Builds a membership from server JSON; its own id differs from member.id, which comes from the
 * nested object.
 */
#include "VLGroupMemberEntry.h"

#include "JsonRead.h"

VLGroupMemberEntry::VLGroupMemberEntry(const QJsonObject& json)
    : id(json::ReadInt(json.value(QLatin1String("id")))),
      alias(json::ReadString(json.value(QLatin1String("alias")))),
      member(json::ReadObject(json.value(QLatin1String("member"))))
{
}
