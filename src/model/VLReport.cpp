#include "VLReport.h"

#include "JsonRead.h"

void VLReport::SetActivityInfo(const QJsonObject& json)
{
    id = json::ReadInt64(json.value(QLatin1String("id")));
    audio_stream_address = json::ReadString(json.value(QLatin1String("audio_stream_address")));
    const QJsonObject survey = json::ReadObject(json.value(QLatin1String("survey")));
    survey_id = json::ReadInt64(survey.value(QLatin1String("id")));
    // In this reply the survey's "file" is the file's id.
    file.id = json::ReadInt64(survey.value(QLatin1String("file")));
}
