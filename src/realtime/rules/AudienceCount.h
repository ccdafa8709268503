#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

#include "edu_msgsys.pb.h"

// The parameters of an audience-count query as JSON text: "activityId",
// "fileId" and "slideIndex", one per line, indented by four spaces, with a final
// line break.
QString AudienceQueryParamsText(int activity_id, int file_id, int slide_index);

// The description of an audience-count query that BuildClassroomEnvelope turns
// into a system message (kind T_SYS): a QUERY for SLIDE_INFO by GET.
QJsonObject AudienceCountQueryJson(int activity_id, int file_id, int slide_index);

// What an answer to the query reports: the audience of one report's file.
struct AudienceCountAnswer {
    int user_count = 0;
    int activity_id = 0;
    int file_id = 0;
};

// Reads an answer from a received system message. Only a QUERY whose query
// asks for SLIDE_INFO is one; its method is not looked at. Values that are
// missing, not integers, or in a text that is not a JSON object count as 0.
std::optional<AudienceCountAnswer> ReadAudienceCountAnswer(const eduproto::MSGSYS& message);
