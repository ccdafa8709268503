/*
 * Assembles the report that the forms carry from a pre-posted entry and its activity, and fills in
 * the ids and stream address once the server has answered a post.
 */
#include "VLReport.h"

#include "JsonRead.h"
#include "VLActivity.h"
#include "VLPrepostReport.h"

// The id is the activity's, not the entry's. audio_stream_address stays empty until
// SetActivityInfo.
VLReport::VLReport(const VLPrepostReport& entry, const VLActivity& activity)
    : id(activity.id),
      group(entry.group),
      author(entry.author),
      text(activity.words),
      at_all(activity.at_all),
      timestamp(entry.date),
      at_list(activity.at_list),
      survey_id(activity.survey.id),
      allowPreview(entry.allow_preview),
      withVoice(true),
      accept_tip(activity.survey.accept_tip),
      allowBullet(entry.allow_bullet),
      status(1),
      file(activity.survey.file),
      pageCount(entry.page_count),
      hiddenSlides(entry.hidden_slides)
{
}

// Overwrites the ids and the address even when the reply lacks them; the other fields are kept.
void VLReport::SetActivityInfo(const QJsonObject& json)
{
    id = json::ReadInt64(json.value(QLatin1String("id")));
    audio_stream_address = json::ReadString(json.value(QLatin1String("audio_stream_address")));
    const QJsonObject survey = json::ReadObject(json.value(QLatin1String("survey")));
    survey_id = json::ReadInt64(survey.value(QLatin1String("id")));
    // In this reply the survey's "file" is the file's id.
    file.id = json::ReadInt64(survey.value(QLatin1String("file")));
}
