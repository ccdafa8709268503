#pragma once

#include <functional>

#include "veloraedu.pb.h"

// What the classroom handler does with each kind of message of a received
// envelope; an empty handler skips its kind.
struct ClassroomContentHandlers {
    std::function<void(const eduproto::MSGSYS&)> on_system;
    std::function<void(const eduproto::MSGCONFIG&)> on_config;
    std::function<void(const eduproto::MSGEVENT&)> on_event;
    std::function<void(const eduproto::MSGUNDERSTAND&)> on_understand;
    std::function<void(const eduproto::MSGCOMMENT&)> on_comment;
    std::function<void(const eduproto::MSGBULLET&)> on_bullet;
};

// Walks the blocks of a received envelope in order and, within each block, its
// lists in the order system messages, configuration, events, understanding
// marks, comments, bullets. Acknowledgements and the envelope's own fields are
// not looked at.
void WalkReceivedClassroomEnvelope(const eduproto::VLEDUMSG& envelope,
                                   const ClassroomContentHandlers& handlers);
