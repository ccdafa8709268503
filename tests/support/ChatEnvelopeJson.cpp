#include "ChatEnvelopeJson.h"

namespace vltest {

namespace {

// 64-bit ids as JSON numbers: exact below 2^53, which is all the tests use.
QJsonValue Id(qint64 id)
{
    return static_cast<double>(id);
}

}  // namespace

QJsonObject CircleFields(qint64 author_id, qint64 group_id, qint64 activity_id)
{
    return {{QStringLiteral("activityAuthor"), QJsonObject{{QStringLiteral("id"), Id(author_id)}}},
            {QStringLiteral("groupId"), Id(group_id)},
            {QStringLiteral("activityId"), Id(activity_id)}};
}

QJsonObject Activity(qint64 author_id, qint64 group_id, qint64 activity_id, bool referred)
{
    return {{QStringLiteral("mode"), QStringLiteral("FANDOM")},
            {QStringLiteral("referred"), referred},
            {QStringLiteral("timestamp"), Id(1700000000000)},
            {QStringLiteral("fandomInfo"), CircleFields(author_id, group_id, activity_id)}};
}

QJsonObject Comment(qint64 author_id, qint64 group_id, qint64 activity_id, qint64 comment_id,
                    const QString& text)
{
    return {{QStringLiteral("mode"), QStringLiteral("FANDOM")},
            {QStringLiteral("commentId"), Id(comment_id)},
            {QStringLiteral("commentAuthor"), QJsonObject{{QStringLiteral("id"), Id(author_id)}}},
            {QStringLiteral("timestamp"), Id(1700000000000)},
            {QStringLiteral("commentContent"),
             QJsonObject{
                 {QStringLiteral("text"),
                  QJsonObject{{QStringLiteral("text"), QJsonObject{{QStringLiteral("content"), text}}}}}}},
            {QStringLiteral("fandomInfo"), CircleFields(author_id, group_id, activity_id)}};
}

QJsonObject Like(qint64 author_id, qint64 group_id, qint64 activity_id, qint64 like_id)
{
    return {{QStringLiteral("mode"), QStringLiteral("FANDOM")},
            {QStringLiteral("likeId"), Id(like_id)},
            {QStringLiteral("likeAuthor"), QJsonObject{{QStringLiteral("id"), Id(author_id)}}},
            {QStringLiteral("timestamp"), Id(1700000000000)},
            {QStringLiteral("fandomInfo"), CircleFields(author_id, group_id, activity_id)}};
}

QJsonObject ChatEnvelope(const QJsonArray& blocks)
{
    return {{QStringLiteral("type"), QStringLiteral("S2C")},
            {QStringLiteral("version"), QStringLiteral("0.7")},
            {QStringLiteral("pri"), QStringLiteral("HIGH")},
            {QStringLiteral("receiverId"), Id(4711)},
            {QStringLiteral("zepMsgContent"), blocks}};
}

QJsonObject Block(const QJsonArray& activities, const QJsonArray& comments, const QJsonArray& likes)
{
    QJsonObject block;
    if (!activities.isEmpty())
        block.insert(QStringLiteral("msgActivityList"), activities);
    if (!comments.isEmpty())
        block.insert(QStringLiteral("msgCommentList"), comments);
    if (!likes.isEmpty())
        block.insert(QStringLiteral("msgLikeList"), likes);
    return block;
}

}  // namespace vltest
