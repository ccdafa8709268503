/*
 * Writes audience-count queries and reads their answers. A query's parameters are JSON text held
 * as a string inside the outer JSON object, and an answer carries its params and content as such
 * texts too, so each is parsed separately. Nothing is kept between calls: the ids in an answer
 * tell which report it belongs to.
 */
#include "AudienceCount.h"

#include <QJsonDocument>
#include <QJsonValue>

namespace {

// Parses JSON text into an object; anything else reads as the empty object.
QJsonObject JsonObjectOf(const std::string& text)
{
    // Text that cannot be parsed gives a null document, whose object() is empty, as it is for an
    // array.
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text));
    return document.object();
}

}  // namespace

QString AudienceQueryParamsText(int activity_id, int file_id, int slide_index)
{
    const QJsonObject params{
        {QStringLiteral("activityId"), activity_id},
        {QStringLiteral("fileId"), file_id},
        {QStringLiteral("slideIndex"), slide_index},
    };
    return QString::fromUtf8(QJsonDocument(params).toJson(QJsonDocument::Indented));
}

QJsonObject AudienceCountQueryJson(int activity_id, int file_id, int slide_index)
{
    return QJsonObject{
        {QStringLiteral("type"), eduproto::QUERY},
        {QStringLiteral("queryType"), eduproto::SLIDE_INFO},
        {QStringLiteral("queryMethod"), eduproto::GET},
        {QStringLiteral("queryParams"), AudienceQueryParamsText(activity_id, file_id, slide_index)},
    };
}

std::optional<AudienceCountAnswer> ReadAudienceCountAnswer(const eduproto::MSGSYS& message)
{
    // query() yields the empty default (ACTIVITYINFO) when another member is set.
    if (message.type() != eduproto::QUERY || message.query().type() != eduproto::SLIDE_INFO) {
        return std::nullopt;
    }
    const QJsonObject params = JsonObjectOf(message.query().params());
    const QJsonObject content = JsonObjectOf(message.query().content());
    AudienceCountAnswer answer;
    // The count is read from content, the ids from params. toInt() does not convert: with
    // userCount as the string "12" or as 3.5 there is still an answer, and it reports 0.
    answer.user_count = content.value(QLatin1String("userCount")).toInt();
    answer.activity_id = params.value(QLatin1String("activityId")).toInt();
    answer.file_id = params.value(QLatin1String("fileId")).toInt();
    return answer;
}
