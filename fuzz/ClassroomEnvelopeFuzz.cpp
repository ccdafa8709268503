// The classroom connection's handling of a received envelope: read and
// logged (masked text), walked in order, with the bullet and audience-count
// rules run on what the walk hands out.
#include "ReceivedEvent.h"
#include "realtime/EnvelopeLog.h"
#include "realtime/rules/AudienceCount.h"
#include "realtime/rules/BulletRules.h"
#include "realtime/rules/ClassroomEnvelopeWalk.h"

#include <QDateTime>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const sio::event event = ReceivedEvent("/edu", data, size);
    eduproto::VLEDUMSG envelope;
    // Built on the first input and kept for the run, so any state it holds carries over to later
    // inputs.
    static EnvelopeReader reader("[edu socket receive]", "edu socket消息失败");
    if (!reader.Read(event, &envelope))
        return 0;
    // A fixed time in place of the clock, so that a replayed input meets the same receive time.
    const QDateTime received(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC);
    ClassroomContentHandlers handlers;
    handlers.on_system = [](const eduproto::MSGSYS& message) {
        LogEnvelope("[edu socket receive msgsys]: ", message);
        // The answer is dropped: the call is made only to run the reader on the input's message.
        ReadAudienceCountAnswer(message);
    };
    handlers.on_config = [](const eduproto::MSGCONFIG& message) { LogEnvelope("config: ", message); };
    handlers.on_event = [](const eduproto::MSGEVENT& message) { LogEnvelope("event: ", message); };
    handlers.on_understand = [](const eduproto::MSGUNDERSTAND& message) {
        LogEnvelope("understand: ", message);
    };
    handlers.on_comment = [](const eduproto::MSGCOMMENT& message) { LogEnvelope("comment: ", message); };
    // The time is captured by reference, so this handler must not be called after the function
    // returns.
    handlers.on_bullet = [&received](const eduproto::MSGBULLET& bullet) {
        const VLBullet read = ReadReceivedBullet(bullet, received);
        // Both names are fixed, so only the content varies with the input.
        StripBulletSenderPrefix(read.content, QStringLiteral("别名"), QStringLiteral("昵称"));
    };
    // Comes last because the walk takes the handlers set above.
    WalkReceivedClassroomEnvelope(envelope, handlers);
    return 0;
}
