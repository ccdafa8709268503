#pragma once

#include <QJsonObject>
#include <QString>
#include <QtGlobal>

#include "veloraedu.pb.h"

// Version text of the classroom protocol, sent in every envelope and in the
// connection parameters.
inline constexpr char kClassroomProtocolVersion[] = "0.1";

// The presenter as classroom messages name them: the user id, the nickname
// (also used as alias) and the portrait address ("portrait_qc").
eduproto::Client BuildClassroomClient(int user_id, const QString& nickname, const QString& portrait_qc);

// The report's document: its file record's id, name, size and checksum, and the
// cloud-storage domain and key of its address. Only the low 32 bits of the size
// fit the schema.
eduproto::FILE BuildClassroomFile(qint64 file_id, const QString& name, qint64 size, const QString& checksum,
                                  const QString& domain, const QString& key);

// The context a live or pre-posted report keeps while it runs and copies into
// every envelope it sends. The circle name is left empty.
eduproto::CONTEXT BuildReportContext(int group_id, int activity_id, const eduproto::Client& presenter,
                                     const eduproto::FILE& document);

// One outgoing classroom envelope holding one block with one message chosen by
// kind (the numbers of eduproto::MsgType):
//   T_SYS    a system message: "type"; with type QUERY also "queryType",
//            "queryMethod" and the text "queryParams";
//   T_EVENT  an event: "type", stamped with now_ms; with EVENT_JUMP also
//            "slideTo", the 1-based slide index;
//   T_BULLET a bullet: "bullet" is its text, the author a copy of the
//            context's presenter (empty when the context has none);
//   other    the block stays empty.
// Missing numbers read as 0, missing texts as empty.
eduproto::VLEDUMSG BuildClassroomEnvelope(int kind, const eduproto::CONTEXT& context, const QJsonObject& json,
                                          qint64 user_id, qint64 now_ms);

// The event descriptions the report forms hand to BuildClassroomEnvelope with
// kind T_EVENT. A slide jump takes the 0-based page index.
QJsonObject LiveOnEventJson();
QJsonObject LiveOffEventJson();
QJsonObject SlideJumpEventJson(int page_index);
