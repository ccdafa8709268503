#pragma once

#include <QtGlobal>

#include "zepmsg.pb.h"

// Version text of the chat protocol, sent in the pull-history request and in
// the connection parameters.
inline constexpr char kChatProtocolVersion[] = "0.1";

// The request for pending history sent each time "/chat" opens: C2S, "0.1",
// IMMEDIATE, both times now_ms, one block holding one PULLHISTORY system message.
comproto::ZEPMSG BuildPullHistoryRequest(qint64 now_ms);

// True when a chat item belongs to a circle: its mode fields are circle fields.
// Only such activities, comments and likes are acknowledged, counted and
// turned into notices.
bool IsCircleItem(const comproto::MSGACTIVITY& activity);
bool IsCircleItem(const comproto::MSGCOMMENT& comment);
bool IsCircleItem(const comproto::MSGLIKE& like);

// The answer to a received envelope: one block per received block, in order,
// each with one acknowledgement listing the block's circle activities, then its
// circle comments, then its circle likes. Every time field is now_ms, read once.
comproto::ZEPMSG BuildChatAcknowledgement(const comproto::ZEPMSG& received, qint64 now_ms);
