// The classroom connection's messages: what live reports send, and the
// bullets and audience counts that come back.
#include "VLSocketClient.h"

#include "common/Logging.h"
#include "realtime/EnvelopeLog.h"
#include "realtime/RealtimeConstants.h"
#include "realtime/rules/AudienceCount.h"
#include "realtime/rules/BulletRules.h"
#include "realtime/rules/ClassroomEnvelope.h"
#include "realtime/rules/ClassroomEnvelopeWalk.h"
#include "session/CurrentUserInfo.h"
#include "sio/Client.h"

#include <QDateTime>

#include "veloraedu.pb.h"

// The sender's id and the creation time are taken at the moment of the call. An envelope that
// cannot be serialised is dropped with no report to the caller.
void VLSocketClient::SendEduMessage(int kind, const eduproto::CONTEXT& context, const QJsonObject& json)
{
    const eduproto::VLEDUMSG envelope = BuildClassroomEnvelope(kind, context, json, GetCurrentUserInfo().id,
                                                               QDateTime::currentMSecsSinceEpoch());
    std::string bytes;
    if (!envelope.SerializeToString(&bytes))
        return;
    qCDebug(lcRealtime) << "serialize to string succeed, prepare to emit";
    edu_client_->Socket(realtime::kEduNamespace)->Emit(realtime::kEduEvent, {sio::message::Binary(bytes)});
}

// Returns without the count, which comes back later through OnEduSocketEvent and OnEduSysMessage
// as UpdateUserCount; that signal names the activity and file but not the slide.
void VLSocketClient::QueryUserCount(const eduproto::CONTEXT& context, int activity_id, int file_id,
                                    int slide_index)
{
    SendEduMessage(eduproto::T_SYS, context, AudienceCountQueryJson(activity_id, file_id, slide_index));
}

void VLSocketClient::SendSlideJump(int page_index, const eduproto::CONTEXT& context)
{
    SendEduMessage(eduproto::T_EVENT, context, SlideJumpEventJson(page_index));
}

// Runs on the classroom network thread. Each kind of content gets its own handler: system messages
// and bullets can lead to signals, the other four kinds are only logged.
void VLSocketClient::OnEduSocketEvent(const sio::event& event)
{
    eduproto::VLEDUMSG envelope;
    if (!edu_reader_.Read(event, &envelope))
        return;

    ClassroomContentHandlers handlers;
    handlers.on_system = [this](const eduproto::MSGSYS& message) { OnEduSysMessage(message); };
    handlers.on_config = [](const eduproto::MSGCONFIG& m) {
        LogEnvelope("[edu socket receive msgconfig]: ", m);
    };
    handlers.on_event = [](const eduproto::MSGEVENT& m) {
        LogEnvelope("[edu socket recieve msgevent]: ", m);
    };
    handlers.on_understand = [](const eduproto::MSGUNDERSTAND& m) {
        LogEnvelope("[edu socket receive msgunderstand]: ", m);
    };
    handlers.on_comment = [](const eduproto::MSGCOMMENT& m) {
        LogEnvelope("[edu socket receive msgcomment]: ", m);
    };
    // ReadReceivedBullet sees only the bullet, so the activity is taken from the envelope's
    // context and filled in afterwards.
    const qint64 activity_id = envelope.context().activityid();
    handlers.on_bullet = [this, activity_id](const eduproto::MSGBULLET& bullet) {
        LogEnvelope("[edu socket receive msgbullet]: ", bullet);
        VLBullet received = ReadReceivedBullet(bullet, QDateTime::currentDateTimeUtc());
        received.activity_id = activity_id;
        emit ReceiveBullet(received);
    };
    WalkReceivedClassroomEnvelope(envelope, handlers);
}

// Logs each system message, but signals only for an answer to an audience-count query; for
// anything else ReadAudienceCountAnswer returns nullopt. An answer with missing values is still
// signalled, with 0 in their place.
void VLSocketClient::OnEduSysMessage(const eduproto::MSGSYS& message)
{
    LogEnvelope("[edu socket receive msgsys]: ", message);
    const std::optional<AudienceCountAnswer> answer = ReadAudienceCountAnswer(message);
    if (answer)
        emit UpdateUserCount(answer->user_count, answer->activity_id, answer->file_id);
}
