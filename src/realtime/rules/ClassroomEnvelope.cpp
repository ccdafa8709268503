/*
 * Builds the classroom messages this client sends. The small builders make the presenter, the
 * document and the context that joins them; BuildClassroomEnvelope then copies that context into
 * an envelope and fills one block from a JSON description. The JSON helpers at the end and the
 * Fill functions form a pair: the keys written by the former must be the ones read by the latter.
 * No state is kept, and the time is passed in by the caller.
 */
#include "ClassroomEnvelope.h"

#include <QJsonValue>

namespace {

QJsonObject EventJson(int type)
{
    return QJsonObject{{QStringLiteral("type"), type}};
}

void FillSystemMessage(const QJsonObject& json, eduproto::MSGSYS* message)
{
    const int type = json.value(QLatin1String("type")).toInt();
    message->set_type(static_cast<eduproto::MsgSysType>(type));
    // The query part is created only for QUERY; mutable_query() alone would already mark it as
    // present in the message, even with no field filled.
    if (type != eduproto::QUERY) {
        return;
    }
    eduproto::MsgSysQuery* query = message->mutable_query();
    query->set_type(static_cast<eduproto::SysQueryType>(json.value(QLatin1String("queryType")).toInt()));
    query->set_method(
        static_cast<eduproto::SysQueryMethod>(json.value(QLatin1String("queryMethod")).toInt()));
    query->set_params(json.value(QLatin1String("queryParams")).toString().toStdString());
}

void FillEvent(const QJsonObject& json, qint64 now_ms, eduproto::MSGEVENT* event)
{
    const int type = json.value(QLatin1String("type")).toInt();
    event->set_type(static_cast<eduproto::EventType>(type));
    event->set_time(now_ms);
    if (type == eduproto::EVENT_JUMP) {
        // Each mutable_ call creates its level when absent, so a jump without "slideTo" still
        // carries a target, with index 0.
        event->mutable_slidejump()->mutable_to()->set_index(json.value(QLatin1String("slideTo")).toInt());
    }
}

void FillBullet(const QJsonObject& json, const eduproto::CONTEXT& context, eduproto::MSGBULLET* bullet)
{
    // The author is always present, empty when the context names no presenter.
    *bullet->mutable_author() = context.activityauthor();
    bullet->set_content(json.value(QLatin1String("bullet")).toString().toStdString());
}

}  // namespace

eduproto::Client BuildClassroomClient(int user_id, const QString& nickname, const QString& portrait_qc)
{
    eduproto::Client client;
    client.set_userid(user_id);
    client.set_nickname(nickname.toStdString());
    client.set_alias(nickname.toStdString());
    client.set_portraitqc(portrait_qc.toStdString());
    return client;
}

eduproto::FILE BuildClassroomFile(qint64 file_id, const QString& name, qint64 size, const QString& checksum,
                                  const QString& domain, const QString& key)
{
    eduproto::FILE file;
    file.set_id(file_id);
    file.set_name(name.toStdString());
    // The schema's size is a signed 32-bit number, so large files wrap: 5 GiB (5368709120) is sent
    // as 1073741824, and 3 GiB (3221225472) as -1073741824.
    file.set_size(static_cast<qint32>(static_cast<quint32>(size & 0xFFFFFFFF)));
    file.set_hash(checksum.toStdString());
    // One slash is added and none is removed, so the domain is expected without a trailing slash
    // and the key without a leading one.
    file.set_url(QString(domain + QLatin1Char('/') + key).toStdString());
    return file;
}

eduproto::CONTEXT BuildReportContext(int group_id, int activity_id, const eduproto::Client& presenter,
                                     const eduproto::FILE& document)
{
    eduproto::CONTEXT context;
    context.set_groupid(group_id);
    context.set_activityid(activity_id);
    *context.mutable_activityauthor() = presenter;
    *context.mutable_file() = document;
    return context;
}

eduproto::VLEDUMSG BuildClassroomEnvelope(int kind, const eduproto::CONTEXT& context, const QJsonObject& json,
                                          qint64 user_id, qint64 now_ms)
{
    eduproto::VLEDUMSG envelope;
    envelope.set_routetype(eduproto::C2S);
    envelope.set_userid(user_id);
    envelope.set_role(eduproto::SPEAKER);
    envelope.set_version(kClassroomProtocolVersion);
    envelope.set_whencreated(now_ms);
    *envelope.mutable_context() = context;

    // The block is added before the kind is looked at, which is why an unlisted kind still sends
    // one block, with no message in it.
    eduproto::MSGCONTENT* block = envelope.add_msgcontent();
    switch (kind) {
        case eduproto::T_SYS:
            FillSystemMessage(json, block->add_msgsys());
            break;
        case eduproto::T_EVENT:
            // The event gets the same now_ms as the envelope's creation time, so the two stamps
            // agree.
            FillEvent(json, now_ms, block->add_msgevent());
            break;
        case eduproto::T_BULLET:
            FillBullet(json, context, block->add_msgbullet());
            break;
        default:
            break;
    }
    return envelope;
}

QJsonObject LiveOnEventJson()
{
    return EventJson(eduproto::EVENT_LIVEON);
}

QJsonObject LiveOffEventJson()
{
    return EventJson(eduproto::EVENT_LIVEOFF);
}

QJsonObject SlideJumpEventJson(int page_index)
{
    QJsonObject json = EventJson(eduproto::EVENT_JUMP);
    // Pages count from 0 here and slides from 1 in the protocol: page 0 is sent as slide 1, page 4
    // as slide 5.
    json.insert(QStringLiteral("slideTo"), page_index + 1);
    return json;
}
