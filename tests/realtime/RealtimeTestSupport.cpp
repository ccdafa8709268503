/*
 * Prepares the process for the real-time tests and turns what the platform and the spies recorded
 * into lists that a test can compare. The readers keep nothing between calls: each goes through
 * the whole record again, so a test can poll them until the expected list is there. An envelope
 * that does not parse is left out and shows up as a missing one.
 */
#include "RealtimeTestSupport.h"

#include "common/MetaTypes.h"
#include "common/ServerSettings.h"
#include "model/VLGroupMessagePair.h"
#include "model/VLNoticeMessage.h"
#include "session/CurrentUserInfo.h"

namespace realtimetest {

bool StartPlatform(vltest::FakePlatform* platform)
{
    // Several test classes of one process call this, and the types need registering once.
    static bool registered = false;
    if (!registered) {
        RegisterMetaTypes();
        registered = true;
    }
    if (!platform->Start())
        return false;
    // Only after a successful start is there a server for the settings to name.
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
        // The size check comes before first(), which must not be called on an empty list.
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
    // Both sizes are checked before the elements are read; an envelope with anything beside the
    // one request is no pull.
    return envelope.zepmsgcontent_size() == 1 && envelope.zepmsgcontent(0).msgsyslist_size() == 1 &&
           envelope.zepmsgcontent(0).msgsyslist(0).type() == comproto::PULLHISTORY;
}

QList<comproto::ZEPMSG> Acknowledgements(const vltest::FakePlatform& platform)
{
    QList<comproto::ZEPMSG> list;
    for (const comproto::ZEPMSG& envelope : ChatEnvelopes(platform)) {
        // Whatever else the client sent on the chat namespace counts as an acknowledgement.
        if (!IsPullHistory(envelope))
            list.append(envelope);
    }
    return list;
}

QStringList Pairs(const QueuedSpy& spy)
{
    QStringList pairs;
    // Calls are flattened: two calls with a pair each give the same list as one call with both.
    for (const QList<QVariant>& call : spy) {
        for (const VLGroupMessagePair& pair : call.at(0).value<QVector<VLGroupMessagePair>>())
            pairs.append(QStringLiteral("%1:%2").arg(pair.group_id).arg(pair.message_count));
    }
    return pairs;
}

QStringList Notices(const QueuedSpy& spy)
{
    QStringList notices;
    for (const QList<QVariant>& call : spy) {
        for (const VLNoticeMessage& n : call.at(0).value<QVector<VLNoticeMessage>>()) {
            // An unread notice of type 2 with message and activity 1001, group 7, sender 5 and no
            // text becomes "2 1001 1001 7 5 - 0".
            notices.append(QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                               .arg(n.message_type)
                               .arg(n.message_id)
                               .arg(n.activity_id)
                               .arg(n.group_id)
                               .arg(n.message_from)
                               .arg(n.message_text.isEmpty() ? QStringLiteral("-") : n.message_text)
                               .arg(n.read ? 1 : 0));
        }
    }
    return notices;
}

}  // namespace realtimetest
