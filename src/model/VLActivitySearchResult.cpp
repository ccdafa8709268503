/*
 * Reads one search hit; the activity's fields lie in the same JSON object as "index_type" and
 * "matched".
 */
#include "VLActivitySearchResult.h"

#include "JsonRead.h"

VLActivitySearchResult::VLActivitySearchResult(const QJsonObject& json)
    : activity(json),
      index_type(json::ReadString(json.value(QLatin1String("index_type")))),
      matched(json::ReadString(json.value(QLatin1String("matched"))))
{
}
