/*
 * Builds a comment from one server JSON object, passing the nested "author" object on to VLAuthor.
 * The fields activity, at_list and at_all are not read here and keep their defaults.
 */
#include "VLComment.h"

#include "JsonRead.h"

VLComment::VLComment(const QJsonObject& json)
    : id(json::ReadInt(json.value(QLatin1String("id")))),
      author(json::ReadObject(json.value(QLatin1String("author")))),
      target(json::ReadInt(json.value(QLatin1String("target")))),
      target_author_id(json::ReadInt(json.value(QLatin1String("target_author_id")))),
      target_name(json::ReadString(json.value(QLatin1String("target_name")))),
      target_alias(json::ReadString(json.value(QLatin1String("target_alias")))),
      comment(json::ReadString(json.value(QLatin1String("comment")))),
      timestamp(json::ReadString(json.value(QLatin1String("timestamp"))))
{
}
