/*
 * Hands each message of a received classroom envelope to the handler for its kind, synchronously
 * and by reference into the envelope, so a handler that needs a message later must copy it.
 */
#include "ClassroomEnvelopeWalk.h"

namespace {

template <typename Item>
void Visit(const google::protobuf::RepeatedPtrField<Item>& items,
           const std::function<void(const Item&)>& handler)
{
    // Calling an empty std::function throws std::bad_function_call, so a kind without a handler is
    // left before the loop.
    if (!handler) {
        return;
    }
    for (const Item& item : items) {
        handler(item);
    }
}

}  // namespace

void WalkReceivedClassroomEnvelope(const eduproto::VLEDUMSG& envelope,
                                   const ClassroomContentHandlers& handlers)
{
    for (const eduproto::MSGCONTENT& block : envelope.msgcontent()) {
        Visit(block.msgsys(), handlers.on_system);
        Visit(block.msgconfig(), handlers.on_config);
        Visit(block.msgevent(), handlers.on_event);
        Visit(block.msgunderstand(), handlers.on_understand);
        Visit(block.msgcomment(), handlers.on_comment);
        Visit(block.msgbullet(), handlers.on_bullet);
    }
}
