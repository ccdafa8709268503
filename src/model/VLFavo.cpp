/*
 * Builds the entries of the followed list from server JSON and later refreshes an entry's circle.
 * An entry reads its own fields first, then its type decides whether "entity" is parsed as a
 * circle. SetGroupDetail copies a separately fetched circle detail over that circle.
 */
#include "VLFavo.h"

#include "JsonRead.h"

namespace {

QJsonValue Get(const QJsonObject& json, const char* key)
{
    return json.value(QLatin1String(key));
}

}  // namespace

// The organisation comes as an object of which only the id is kept, while "owner" is read directly
// as a number.
VLFavoGroup::VLFavoGroup(const QJsonObject& json)
    : organization(json::ReadInt(json::ReadObject(Get(json, "organization")).value(QLatin1String("id")))),
      id(json::ReadInt(Get(json, "id"))),
      name(json::ReadString(Get(json, "name"))),
      description(json::ReadString(Get(json, "description"))),
      type(json::ReadString(Get(json, "type"))),
      owner(json::ReadInt(Get(json, "owner"))),
      join_mode(json::ReadInt(Get(json, "join_mode"))),
      mode(json::ReadInt(Get(json, "mode"))),
      activity_shareable(json::ReadBool(Get(json, "activity_shareable"))),
      background_qc(json::ReadString(Get(json, "background_qc"))),
      portrait_qc(json::ReadString(Get(json, "portrait_qc")))
{
    for (const QJsonValue& image : json::ReadArray(Get(json, "show_images_qc")))
        show_images_qc.append(json::ReadString(image));
}

VLFavo::VLFavo(const QJsonObject& json)
    : id(json::ReadInt(Get(json, "id"))),
      type(json::ReadString(Get(json, "type"))),
      folded(json::ReadBool(Get(json, "folded"))),
      weight(json::ReadInt(Get(json, "weight"))),
      target(json::ReadInt(Get(json, "target"))),
      top_at(json::ReadString(Get(json, "top_at"))),
      update_at(json::ReadString(Get(json, "update_at")))
{
    // `type` was set in the initializer list, so it can be tested here. For other types the entity
    // stays default, with id 0.
    if (type == QLatin1String("group"))
        entity = VLFavoGroup(json::ReadObject(Get(json, "entity")));
}

// The detail's own id is not compared with entity.id, so the caller must pass the detail of the
// same circle.
void VLFavo::SetGroupDetail(const VLFavoGroupDetail& detail)
{
    entity.organization = detail.organization.id;
    entity.name = detail.name;
    entity.description = detail.description;
    entity.type = detail.type;
    entity.join_mode = detail.join_mode;
    entity.mode = detail.mode;
    entity.activity_shareable = detail.activity_shareable;
    entity.background_qc = detail.background_qc;
    entity.portrait_qc = detail.portrait_qc;
    entity.owner = detail.owner.id;
}
