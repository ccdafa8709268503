#include "RealtimeTestSupport.h"

#include "common/MetaTypes.h"
#include "common/ServerSettings.h"
#include "session/CurrentUserInfo.h"

namespace realtimetest {

namespace {

// 64-bit ids as JSON numbers: exact below 2^53, which is all the tests use.
QJsonValue Id(qint64 id)
{
    return static_cast<double>(id);
}

}  // namespace

bool StartPlatform(vltest::FakePlatform* platform)
{
    static bool registered = false;
    if (!registered) {
        RegisterMetaTypes();
        registered = true;
    }
    if (!platform->Start())
        return false;
    ServerSettings::Reload();
    return true;
}

void LogIn(int user_id, const QString& nickname)
{
    SaveCurrentUserInfo(QJsonArray{QJsonObject{
        {QStringLiteral("user"),
         QJsonObject{{QStringLiteral("id"), user_id}, {QStringLiteral("nickname"), nickname}}},
        {QStringLiteral("organization"), QJsonObject{{QStringLiteral("id"), 1}}},
    }});
}

QList<comproto::ZEPMSG> ChatEnvelopes(const vltest::FakePlatform& platform)
{
    QList<comproto::ZEPMSG> list;
    for (const vltest::ReceivedEvent& e : platform.Events(QStringLiteral("/chat"))) {
        comproto::ZEPMSG envelope;
        if (e.event == QLatin1String("kqComProto") && e.binary_args.size() == 1 &&
            envelope.ParseFromArray(e.binary_args.first().constData(), e.binary_args.first().size()))
            list.append(envelope);
    }
    return list;
}

QList<eduproto::VLEDUMSG> EduEnvelopes(const vltest::FakePlatform& platform)
{
    QList<eduproto::VLEDUMSG> list;
    for (const vltest::ReceivedEvent& e : platform.Events(QStringLiteral("/edu"))) {
        eduproto::VLEDUMSG envelope;
        if (e.event == QLatin1String("vlEduProto") && e.binary_args.size() == 1 &&
            envelope.ParseFromArray(e.binary_args.first().constData(), e.binary_args.first().size()))
            list.append(envelope);
    }
    return list;
}

bool IsPullHistory(const comproto::ZEPMSG& envelope)
{
    return envelope.zepmsgcontent_size() == 1 && envelope.zepmsgcontent(0).msgsyslist_size() == 1 &&
           envelope.zepmsgcontent(0).msgsyslist(0).type() == comproto::PULLHISTORY;
}

QList<comproto::ZEPMSG> Acknowledgements(const vltest::FakePlatform& platform)
{
    QList<comproto::ZEPMSG> list;
    for (const comproto::ZEPMSG& envelope : ChatEnvelopes(platform)) {
        if (!IsPullHistory(envelope))
            list.append(envelope);
    }
    return list;
}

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

}  // namespace realtimetest
