/*
 * Builds the full description of a circle from the server's detail reply. The nested
 * "organization" and "owner" objects are passed to the constructors of their own types, so each
 * level reads just its own keys. VLFavo::SetGroupDetail later copies part of the result into a
 * followed list entry.
 */
#include "VLFavoGroupDetail.h"

#include "JsonRead.h"

namespace {

// A missing key gives an undefined value, which the json readers turn into a default.
QJsonValue Get(const QJsonObject& json, const char* key)
{
    return json.value(QLatin1String(key));
}

}  // namespace

VLGroupMember::VLGroupMember(const QJsonObject& json)
    : id(json::ReadInt(Get(json, "id"))),
      nickname(json::ReadString(Get(json, "nickname"))),
      portrait(json::ReadString(Get(json, "portrait"))),
      portrait_qc(json::ReadString(Get(json, "portrait_qc")))
{
}

// "organization" and "owner" must be objects here; a bare id in their place would leave that
// member at its defaults, with id 0.
VLFavoGroupDetail::VLFavoGroupDetail(const QJsonObject& json)
    : organization(json::ReadObject(Get(json, "organization"))),
      id(json::ReadInt(Get(json, "id"))),
      name(json::ReadString(Get(json, "name"))),
      description(json::ReadString(Get(json, "description"))),
      type(json::ReadString(Get(json, "type"))),
      owner(json::ReadObject(Get(json, "owner"))),
      join_mode(json::ReadInt(Get(json, "join_mode"))),
      mode(json::ReadInt(Get(json, "mode"))),
      activity_shareable(json::ReadBool(Get(json, "activity_shareable"))),
      background_qc(json::ReadString(Get(json, "background_qc"))),
      portrait_qc(json::ReadString(Get(json, "portrait_qc"))),
      activity_count(json::ReadInt(Get(json, "activity_count"))),
      member_count(json::ReadInt(Get(json, "member_count"))),
      is_member(json::ReadBool(Get(json, "is_member"))),
      liked(json::ReadInt(Get(json, "liked"))),
      id_queriable(json::ReadBool(Get(json, "id_queriable"))),
      share_slogan(json::ReadString(Get(json, "share_slogan"))),
      tags(json::ReadString(Get(json, "tags"))),
      visible(json::ReadBool(Get(json, "visible")))
{
}
