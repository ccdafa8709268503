#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QtGlobal>

namespace vltest {

// Parts of chat envelopes as the platform's JSON form of the schema takes
// them (POST /events/push and POST /mailbox with "type" comproto.ZEPMSG):
// circle items of the given author, circle and activity.
QJsonObject CircleFields(qint64 author_id, qint64 group_id, qint64 activity_id);
QJsonObject Activity(qint64 author_id, qint64 group_id, qint64 activity_id, bool referred = false);
QJsonObject Comment(qint64 author_id, qint64 group_id, qint64 activity_id, qint64 comment_id,
                    const QString& text);
QJsonObject Like(qint64 author_id, qint64 group_id, qint64 activity_id, qint64 like_id);
// A block of content with those lists that are not empty.
QJsonObject Block(const QJsonArray& activities, const QJsonArray& comments = {},
                  const QJsonArray& likes = {});
// An envelope to user 4711 of the server's version "0.7" and priority HIGH.
QJsonObject ChatEnvelope(const QJsonArray& blocks);

}  // namespace vltest
