/*
 * Builds a pre-posted report entry from server JSON, whose keys are in camel case unlike those of
 * the other records. Flags go through a helper of their own because they are sent as numbers.
 */
#include "VLPrepostReport.h"

#include "JsonRead.h"

namespace {

QJsonValue Get(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key));
}

// Tests for a number first, so 1 gives true, while 0, a missing key and even a JSON true give
// false.
bool Flag(const QJsonObject& object, const char* key)
{
    const QJsonValue value = Get(object, key);
    return value.isDouble() && value.toDouble() != 0;
}

}  // namespace

VLPrepostReport::VLPrepostReport(const QJsonObject& object)
{
    id = json::ReadInt(Get(object, "id"));
    group = json::ReadInt(Get(object, "groupId"));
    activity = json::ReadInt(Get(object, "activityId"));
    file = json::ReadInt(Get(object, "fileId"));
    author = json::ReadInt(Get(object, "authorId"));
    status = json::ReadInt(Get(object, "status"));
    current_slide_index = json::ReadInt(Get(object, "currentSlideIndex"));
    allow_bullet = Flag(object, "allowBullet");
    allow_understand = Flag(object, "allowUnderstand");
    allow_comment = Flag(object, "allowComment");
    with_voice = Flag(object, "withVoice");
    checksum = json::ReadString(Get(object, "checksum"));
    page_count = json::ReadInt(Get(object, "pageCount"));
    hidden_slides = json::ReadString(Get(object, "hiddenSlides"));
    extension = json::ReadString(Get(object, "extension"));
    allow_preview = Flag(object, "allowPreview");
    // Without this check a missing date would read as 0 and become the epoch, a valid time,
    // instead of staying null.
    if (object.contains(QLatin1String("date")))
        date = QDateTime::fromMSecsSinceEpoch(json::ReadInt64(Get(object, "date")), Qt::OffsetFromUTC, 0);
}
