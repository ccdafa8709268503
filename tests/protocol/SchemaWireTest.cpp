/*
 * Pins down the wire format and the descriptors of the two protobuf schemas, comproto and
 * eduproto, against expectations written out by hand. Qt Test pairs each method with the `_data`
 * method of the same name, which fills a table once, and then runs the method for each row. The
 * golden vectors go from text and bytes to messages and back, while the declaration, enum and
 * option tests read descriptors and build no message. Types are looked up by full name in the
 * process-wide generated pool, so `initTestCase` touches both schemas first. Rows share no mutable
 * state, because each one builds its own messages.
 */
#include "SchemaWireTest.h"

#include <QTest>

#include <google/protobuf/text_format.h>
#include <google/protobuf/util/field_comparator.h>
#include <google/protobuf/util/message_differencer.h>

#include "ProtocolTestHelpers.h"
#include "veloraedu.pb.h"
#include "zepmsg.pb.h"

using protocoltest::Bytes;
using protocoltest::Hex;
using protocoltest::NewMessage;

namespace {

// Nine FF bytes, which with a closing 01 make the ten-byte varint of -1. Protobuf sign-extends a
// negative int32 or enum to 64 bits: nine groups of seven one-bits cover 63 bits, and the 01
// supplies the last. It is a macro because adjacent literals are joined at compile time, as in "60
// " FF9 " 01", where the separating spaces sit in the neighbouring pieces.
#define FF9 "FF FF FF FF FF FF FF FF FF"

// One golden vector: a message given in text form serialises to `out`; `out`
// parses back to the same message; and `in`, when given, is another encoding
// (unknown fields, unpacked lists, repeated members, another wire type) that
// parses and serialises again to `out`. A null text marks vectors that text
// form cannot express.
struct GoldenVector {
    // Row label in the test output, and also a key: the expected failure in GoldenVectors is tied
    // to "coordinate negative zero unwritten" by this exact string. Renaming that row without
    // changing the other place turns its known mismatch into a plain failure.
    const char* name;
    // Full protobuf name including the package. The prefix matters because both schemas define
    // some of the same short names: comproto.MSGSYS and eduproto.MSGSYS are different messages
    // with different field numbers.
    const char* type;
    // Protobuf text form using the schema's field and enum names, so a renamed field makes the row
    // fail even if its number stays. An enum number without a name is written as a plain number,
    // as in "staffClienttype: 3". An empty string is not the same as null: "envelope empty" has
    // the text "" and still builds a message with nothing set, whereas null skips the text check.
    const char* text;
    // Hex of the exact bytes the runtime writes, where "" stands for no bytes at all. Known fields
    // come in ascending field number and unknown fields follow them whatever their number: in
    // "recall unknown after hash" the unknown field 5 (28 01) ends up behind field 254 (F2 0F 00).
    // A scalar holding its default is left out, but an empty submessage that is set is written as
    // a tag and a zero length, such as 0A 00.
    const char* out;
    // Hex of bytes that decode to the same message without being what the runtime would write. In
    // "ack errors packed" the input 18 90 03 1A 01 01 gives the value 400 as a lone varint and
    // then 1 in a packed list; both land in the same repeated field and go out as one packed list,
    // 1A 03 90 03 01. Null means there is no such variant to try.
    const char* in;
};

// To read a row, split each tag into number and wire type: tag = number * 8 + type, stored as a
// varint. CA 0C is 74 + 12 * 128 = 1610, so field 201 with type 2, a length-prefixed value.
// Lengths count the bytes inside, so a change deep down alters each length around it: in "ack
// worked example in list", A2 06 0A opens field 100 with ten bytes, from 08 D2 01 to 02 08 05.
// Here D2 01 is 210 and 28 is 40, the numbers of ACTIVITY and FANDOM.
const GoldenVector kGoldenVectors[] = {
    // Common chat types.
    {"hash md5", "comproto.MSGHASH", R"(md5: "abc")", "0A 03 61 62 63", nullptr},
    {"coordinate zeros unwritten", "comproto.COORDINATE", "long: 0 lat: 0", "", nullptr},
    {"coordinate negative zero unwritten", "comproto.COORDINATE", "lat: -0.0", "", nullptr},
    {"coordinate long 1", "comproto.COORDINATE", "long: 1", "09 00 00 00 00 00 00 F0 3F", nullptr},
    {"coordinate NaN written", "comproto.COORDINATE", "lat: nan", "11 00 00 00 00 00 00 F8 7F", nullptr},
    {"consult fields in number order", "comproto.MsgConsultModeFields",
     "shopID: 7 staffID: 9 staffClienttype: HUV canConsult: true fromCustomer: true shouldDisTime: true",
     "08 07 10 01 18 01 20 09 28 01 30 05", nullptr},
    {"consult unnamed receiver type kept", "comproto.MsgConsultModeFields", "staffClienttype: 3", "30 03",
     nullptr},
    {"fandom fields author last", "comproto.MsgFandomModeFields",
     R"(activityAuthor { id: 3 } groupId: 1 groupName: "g" activityId: 2)",
     "A8 06 01 B2 06 01 67 F8 06 02 A2 08 02 08 03", nullptr},
    {"single mode", "comproto.MsgSingleModeFields", "shouldDisTime: true", "90 03 01", nullptr},
    {"multiple mode", "comproto.MsgMultipleModeFields", "channelId: 1 msgId: 2 shouldDisTime: true",
     "08 01 18 02 90 03 01", nullptr},
    {"friend mode", "comproto.MsgFriendModeFields", "activityAuthor {} activityId: 1", "0A 00 F8 06 01",
     nullptr},
    {"fandom single mode", "comproto.MsgFandomSingleModeFields", "groupId: 1 shouldDisTime: true",
     "08 01 50 01", nullptr},
    {"fandom multiple mode", "comproto.MsgFandomMultipleModeFields",
     "groupId: 1 channelId: 2 msgId: 3 shouldDisTime: true", "08 01 10 02 18 03 50 01", nullptr},
    {"qa mode", "comproto.MsgQaModeFields",
     R"(questionId: 1 questioner {} replier {} title: "t" description: "d")",
     "08 01 12 00 1A 00 22 01 74 2A 01 64", nullptr},
    {"client", "comproto.Client", R"(id: 1 nickname: "n" portrait: "p" portraitQC: "q" alias: "a")",
     "08 01 12 01 6E 1A 01 70 22 01 71 2A 01 61", nullptr},
    {"client nickname as varint is unknown", "comproto.Client", nullptr, "08 01 10 05", "10 05 08 01"},
    {"object all fields", "comproto._OBJECT",
     R"(type: OBJ_FILE storage: QINIU_BASE url: "u" hash: "h" lastUpdated: 5 format: "f" downloadToken: "d"
        encrypted: "e" encType: ET_AES_DEFAULT iv: "i" tag: "t")",
     "08 04 10 01 1A 01 75 22 01 68 28 05 5A 01 66 A2 01 01 64 AA 06 01 65 B0 06 01 BA 06 01 69 C2 06 01 74",
     nullptr},
    {"object size -1", "comproto._OBJECT", "size: -1", "60 " FF9 " 01", nullptr},
    {"object download token unchecked bytes", "comproto._OBJECT", R"(downloadToken: "\377")", "A2 01 01 FF",
     nullptr},
    {"object encryption fields", "comproto._OBJECT_ENCRYPTION_FIELDS", R"(url: "u" downloadToken: "d")",
     "0A 01 75 12 01 64", nullptr},
    {"text", "comproto._TEXT",
     R"(length: 1 content: "c" encoding: "e" encrypted: "x" encType: ET_AES_CBC iv: "i" tag: "t")",
     "08 01 12 01 63 1A 01 65 22 01 78 28 02 32 01 69 3A 01 74", nullptr},
    {"picture", "comproto._PICTURE", "objectProperties { type: OBJ_PIC } height: 2 width: 3",
     "0A 02 08 01 58 02 60 03", nullptr},
    {"voice", "comproto._VOICE", "objectProperties {} length: 7", "0A 00 58 07", nullptr},
    {"video", "comproto._VIDEO", "objectProperties {} length: 7", "0A 00 58 07", nullptr},
    {"file empty object present", "comproto._FILE", "objectProperties {}", "0A 00", nullptr},
    {"file name", "comproto._FILE", R"(name: "n")", "5A 01 6E", nullptr},
    {"gaode position", "comproto.GAODE_POSITION",
     R"(coor { lat: 1 } location: "l" disCityNameOnly: true resizeEnable: true zoom: 4)",
     "0A 09 11 00 00 00 00 00 00 F0 3F 12 01 6C 58 01 60 01 68 04", nullptr},
    {"position empty baidu member", "comproto._POSITION", "bPosition {}", "B2 01 00", "AA 01 00 B2 01 00"},
    {"position provider and gaode", "comproto._POSITION",
     "objectProperties {} provider: MAP_PROVIDER_BAIDU gPosition {}", "0A 00 50 01 AA 01 00", nullptr},
    {"qiniu file", "comproto.QINIU_FILE", R"(id: 1 name: "n" size: 2 url: "u")",
     "08 01 12 01 6E 18 02 22 01 75", nullptr},

    // Small messages.
    {"badge zeros", "comproto.SMALL_BADGE", "lastestBadgeNumber: 0 appid: 0 timestamp: 0", "", nullptr},
    {"badge -1 takes ten bytes", "comproto.SMALL_BADGE", "lastestBadgeNumber: -1", "08 " FF9 " 01", nullptr},
    {"badge app and time", "comproto.SMALL_BADGE", "appid: 2 timestamp: 3", "10 02 18 03", nullptr},
    {"key record", "comproto.SMALL_ENCKEY",
     R"(actionType: SET_RESPONSE keyType: ET_TEXT encType: ET_AES_CBC encKey: "\377" identity: "i" timestamp: 6)",
     "08 03 18 02 22 01 FF 2A 01 69 30 06", nullptr},

    // Chat envelopes.
    {"envelope empty", "comproto.ZEPMSG", "", "", nullptr},
    {"envelope header then block", "comproto.ZEPMSG",
     R"(type: C2S version: "0.1" pri: IMMEDIATE whenCreated: 1000 whenSent: 1000
        zepMsgContent { msgSysList { type: PULLHISTORY } })",
     "08 01 12 03 30 2E 31 18 05 20 E8 07 28 E8 07 CA 0C 05 CA 3E 02 08 1E", nullptr},
    {"envelope app id after debug info", "comproto.ZEPMSG",
     R"(receiverId: 6 appId: 10 hash: "h" debug: DEBUG debugInfo: "d" encType: ET_AES_DEFAULT)",
     "30 06 3A 01 68 40 01 4A 01 64 50 0A A8 06 01", nullptr},
    {"envelope unknown field after blocks", "comproto.ZEPMSG", nullptr, "CA 0C 00 E0 12 01",
     "E0 12 01 CA 0C 00"},
    {"envelope unnamed type kept", "comproto.ZEPMSG", "type: 9", "08 09", nullptr},
    {"content lists", "comproto.ZEPMSGCONTENT",
     "msgSysList {} msgSysAckList {} msgSysNoticeList {} msgSysReadList {} msgSysRecallList {} msgAdList {} "
     "msgObjectList {} msgActivityList {} msgSwitchliveList {} msgTipList {} msgCommentList {} msgLikeList "
     "{}",
     "CA 3E 00 EA 44 00 8A 4B 00 AA 51 00 CA 57 00 8A 7D 00 A2 83 01 00 CA B8 02 00 D2 B8 02 00 DA B8 02 00 "
     "EA BE 02 00 8A C5 02 00",
     nullptr},
    {"small envelope key replaces badge", "comproto.ZEPSMALLMSG", "type: BADGE whenCreated: 2 encKey {}",
     "08 01 10 02 62 00", "08 01 10 02 5A 00 62 00"},

    // Text message.
    {"text message number order", "comproto.MSGTEXT",
     "hash {} text {} share: ST_GROUP allReferred: true msgTextReferList {} msgTextTopicList {} "
     "msgTextLinkList {}",
     "0A 00 10 01 18 01 AA 06 00 CA 0C 00 F2 0F 00 EA 12 00", nullptr},
    {"text message non-zero bool reads true", "comproto.MSGTEXT", "allReferred: true", "10 01", "10 02"},
    {"text message negative share", "comproto.MSGTEXT", "share: -1", "18 " FF9 " 01", nullptr},
    {"text message three links", "comproto.MSGTEXT",
     "msgTextLinkList {} msgTextLinkList {} msgTextLinkList {}", "EA 12 00 EA 12 00 EA 12 00", nullptr},
    {"text refer", "comproto.MSGTEXTREFER", R"(refereeId: 1 refereeName: "r")", "08 01 12 01 72", nullptr},
    {"text topic", "comproto.MSGTEXTTOPIC", R"(topicId: 2 topicContent: "t")", "08 02 12 01 74", nullptr},

    // Media objects.
    {"picture item", "comproto.MSGPICTURE", "type: 5 picture { picture { height: 1 } } hash {}",
     "08 05 AA 06 04 0A 02 58 01 F2 0F 00", nullptr},
    {"picture member as varint is unknown", "comproto.MSGPICTURE", nullptr, "A8 06 01", "A8 06 01"},
    {"voice item", "comproto.MSGVOICE", "voice {}", "52 00", nullptr},
    {"video item", "comproto.MSGVIDEO", "video { video {} }", "52 02 0A 00", nullptr},
    {"position item", "comproto.MSGPOSITION", "position { position {} }", "5A 02 0A 00", nullptr},
    {"file item", "comproto.MSGFILE", R"(file { file { name: "f" } })", "5A 05 0A 03 5A 01 66", nullptr},

    // Activities.
    {"activity every header field", "comproto.MSGACTIVITY",
     R"(hash {} mode: FANDOM type: 5 whenCreated: 3 tag: "t" hint: "h" receiverId: 6 receiverType: -1
        debugInfo: "d" referred: true timestamp: 1 alert: true sendstate: STATE_SHAPED_C1
        recallstate: STATE_SENDING_C1 readstate: STATE_RECEIVED_SER notificationLevel: NOTIFICATION_SILENT
        activityContent {} fandomInfo {})",
     "08 28 10 05 18 03 22 01 74 2A 01 68 30 06 50 " FF9 " 01 5A 01 64 60 01 B0 01 01 B8 01 01 F8 01 01 "
     "80 02 02 88 02 03 90 03 04 AA 06 00 CA 0C 00 F2 0F 00",
     nullptr},
    {"activity unknown field last", "comproto.MSGACTIVITY", nullptr, "08 28 38 01", "38 01 08 28"},
    {"activity later mode member wins", "comproto.MSGACTIVITY", "friendInfo {}", "9A 0D 00",
     "CA 0C 00 9A 0D 00"},
    {"activity pictures in order", "comproto.MSGACTIVITY",
     "activityContent { pictureList { type: 1 } pictureList { type: 2 } pictureList { type: 3 } }",
     "AA 06 0C 12 02 08 01 12 02 08 02 12 02 08 03", nullptr},
    {"activity content parts", "comproto.MsgActivityContent", "text {} position {} voice {} video {}",
     "0A 00 1A 00 22 00 2A 00", nullptr},
    {"live switch file after circle", "comproto.MSGSWITCHLIVE", "fandomInfo {} fileInfo {}",
     "CA 0C 00 D2 0C 00", nullptr},
    {"tip file before friend", "comproto.MSGTIP", "friendInfo {} fileInfo {} amount: 1 user {}",
     "98 03 01 A2 03 00 D2 0C 00 9A 0D 00", nullptr},

    // Comments and likes.
    {"comment header and text", "comproto.MSGCOMMENT",
     R"(mode: FANDOM referred: true commentId: 1 commentAuthor {} targetAuthor {} timestamp: 2 alert: true
        commentContent { text { text { content: "c" } } } fandomInfo { groupId: 7 } hash {})",
     "08 28 38 01 98 01 01 A2 01 00 AA 01 00 B0 01 02 B8 01 01 AA 06 07 0A 05 0A 03 12 01 63 CA 0C 03 A8 06 "
     "07 "
     "F2 0F 00",
     nullptr},
    {"comment content parts", "comproto.MsgCommentContent", "pictureList {} position {} voice {} video {}",
     "12 00 1A 00 22 00 2A 00", nullptr},
    {"like", "comproto.MSGLIKE", "likeId: 1 likeAuthor { id: 2 } likeContent {} friendInfo {}",
     "98 01 01 A2 01 02 08 02 AA 06 00 9A 0D 00", nullptr},
    {"like field 7 is unknown", "comproto.MSGLIKE", nullptr, "38 01", "38 01"},
    {"like content keeps unknown fields", "comproto.MSGLIKE", nullptr, "AA 06 02 08 01", "AA 06 02 08 01"},

    // Red packet, transfer, name card, coupon.
    {"red packet", "comproto.MSGRED",
     R"(type: 1 red { msg: "m" messageId: 2 serverTime: 3 } hash { md5: "h" })",
     "08 01 5A 07 0A 01 6D 10 02 18 03 F2 0F 03 0A 01 68", nullptr},
    {"transfer", "comproto.MSGTRANSFER",
     R"(type: 1 transfer { msg: "m" messageId: 2 serverTime: 3 } hash { md5: "h" })",
     "08 01 5A 07 0A 01 6D 10 02 18 03 F2 0F 03 0A 01 68", nullptr},
    {"name card", "comproto.MSGNAMECARD",
     R"(type: 1 namecard { msg: "m" messageId: 2 serverTime: 3 } hash { md5: "h" })",
     "08 01 5A 07 0A 01 6D 10 02 18 03 F2 0F 03 0A 01 68", nullptr},
    {"coupon", "comproto.MSGCOUPON",
     R"(type: 1 coupon { msg: "m" messageId: 2 serverTime: 3 } hash { md5: "h" })",
     "08 01 5A 07 0A 01 6D 10 02 18 03 F2 0F 03 0A 01 68", nullptr},
    {"red packet twice merges", "comproto.MSGRED", R"(red { msg: "a" messageId: 2 serverTime: 3 })",
     "5A 07 0A 01 61 10 02 18 03", "5A 05 0A 01 61 10 02 5A 02 18 03"},
    {"red packet member as varint is unknown", "comproto.MSGRED", nullptr, "58 01", "58 01"},

    // Instant-message objects.
    {"im object header order", "comproto.MSGIMOBJECT",
     R"(mode: QA type: TEXT whenCreated: 2 cliMsgId: 3 srvMsgId: 4 receiverId: 5 receiverType: 6
        srvHandleTime: 1 fromwho: 7 fromname: "f" beforeMessageTime: 8 sendstate: STATE_ABORTED
        recallstate: STATE_ABORTING readstate: STATE_RECEIVED_C2 tag: "t" debugInfo: "d" msgText {} qaInfo {})",
     "08 46 10 02 18 03 20 04 28 05 30 06 38 07 40 08 48 6E 52 00 58 07 60 06 68 05 72 01 66 92 0D 00 "
     "C8 0F 01 D2 0F 01 74 DA 0F 01 64",
     nullptr},
    {"im object picture single", "comproto.MSGIMOBJECT", "msgPicture {} singleInfo {}", "A2 01 00 C2 0C 00",
     nullptr},
    {"im object voice multiple", "comproto.MSGIMOBJECT", "msgVoice {} multipleInfo {}", "F2 01 00 CA 0C 00",
     nullptr},
    {"im object video consult", "comproto.MSGIMOBJECT", "msgVideo {} consultInfo {}", "C2 02 00 D2 0C 00",
     nullptr},
    {"im object position fandom single", "comproto.MSGIMOBJECT", "msgPosition {} fandomSingleInfo {}",
     "92 03 00 DA 0C 00", nullptr},
    {"im object red fandom multiple", "comproto.MSGIMOBJECT", "msgRed {} fandomMultipleInfo {}",
     "E2 03 00 E2 0C 00", nullptr},
    {"im object transfer", "comproto.MSGIMOBJECT", "msgTransfer {}", "B2 04 00", nullptr},
    {"im object name card", "comproto.MSGIMOBJECT", "msgNamecard {}", "82 05 00", nullptr},
    {"im object coupon", "comproto.MSGIMOBJECT", "msgCoupon {}", "D2 05 00", nullptr},
    {"im object file", "comproto.MSGIMOBJECT", "msgFile {}", "A2 06 00", nullptr},
    {"im object later member wins", "comproto.MSGIMOBJECT", "msgRed {}", "E2 03 00", "52 00 E2 03 00"},

    // Advertisements.
    {"advertisement", "comproto.MSGAD",
     R"(hash {} type: 1 whenCreated: 2 tag: "t" receiverId: 6 receiverType: 10 debugInfo: "d"
        adContent { msg { content: "c" } } adInfo { messageId: 1 serverTime: 2 })",
     "08 01 10 02 22 01 74 30 06 50 0A 5A 01 64 AA 06 05 0A 03 12 01 63 CA 0C 04 08 01 10 02 F2 0F 00",
     nullptr},
    {"advertisement unknown after hash", "comproto.MSGAD", nullptr, "F2 0F 00 18 01", "18 01 F2 0F 00"},

    // System messages.
    {"system pull history", "comproto.MSGSYS", "type: PULLHISTORY", "08 1E", nullptr},
    {"system header and pull", "comproto.MSGSYS",
     R"(hash {} type: 35 whenCreated: 2 tag: "t" receiverId: 6 receiverType: -1 debugInfo: "d"
        pullhistoryContent {} pullhistoryInfo { type: ALL afterThisTime: 1 historyContent: 3
        beforeThisTime: 4 limit: 5 user: 1 user: -1 })",
     "08 23 10 02 22 01 74 30 06 50 " FF9
     " 01 5A 01 64 CA 07 00 BA 0E 17 08 02 10 01 18 03 20 04 28 05 32 0B 01 " FF9 " 01 F2 0F 00",
     nullptr},
    {"system info", "comproto.MSGSYS",
     R"(infoContent { msg: "i" } infoInfo { messageId: 1 serverTime: 2 number: 3 })",
     "DA 05 03 0A 01 69 CA 0C 06 08 01 10 02 18 03", nullptr},
    {"system warning", "comproto.MSGSYS", R"(warningContent { msg: "w" } warningInfo { number: 3 })",
     "AA 06 03 0A 01 77 9A 0D 02 18 03", nullptr},
    {"system error", "comproto.MSGSYS", R"(errorContent { msg: "e" } errorInfo { context: "c" })",
     "FA 06 03 0A 01 65 EA 0D 03 22 01 63", nullptr},
    {"system recent list", "comproto.MSGSYS",
     "pullrecentlistContent { recent {} } pullrecentlistInfo { afterThisTime: 1 limit: 2 }",
     "D2 07 02 0A 00 C2 0E 04 08 01 10 02", nullptr},
    {"system update user", "comproto.MSGSYS",
     R"(updateuserContent { deviceType: IOS deviceToken: "k" } updateuserInfo { needResponse: true })",
     "9A 08 05 08 01 12 01 6B 8A 0F 02 08 01", nullptr},
    {"system consultant", "comproto.MSGSYS",
     "requestconsultantContent { shopID: 1 consultantList {} } requestconsultantInfo { needResponse: true }",
     "EA 08 04 08 01 12 00 DA 0F 02 08 01", nullptr},
    {"system logout", "comproto.MSGSYS",
     R"(logoutContent { deviceType: ANDROID deviceToken: "k" session: "s" } logoutInfo {})",
     "BA 09 08 08 02 12 01 6B 1A 01 73 E2 0F 00", nullptr},
    {"system later content member wins", "comproto.MSGSYS", "warningContent {}", "AA 06 00",
     "DA 05 00 AA 06 00"},
    {"pull history users unpacked input", "comproto.MsgSysPullHistoryInfo", "user: 1 user: 2", "32 02 01 02",
     "30 01 30 02"},

    // System acknowledgements.
    {"ack item worked example", "comproto.MsgSysAckContent",
     "type: ACTIVITY mode: FANDOM activity { activityId: 5 }", "08 D2 01 10 28 E2 0D 02 08 05", nullptr},
    {"ack worked example in list", "comproto.MSGSYSACK",
     "whenCreated: 1 msgContentList { type: ACTIVITY mode: FANDOM activity { activityId: 5 } } hash {}",
     "10 01 A2 06 0A 08 D2 01 10 28 E2 0D 02 08 05 F2 0F 00", nullptr},
    {"ack header", "comproto.MSGSYSACK",
     R"(tag: "t" receiverId: 6 receiverType: -1 debugInfo: "d" msgContentList {})",
     "22 01 74 30 06 50 " FF9 " 01 5A 01 64 A2 06 00", nullptr},
    {"ack errors packed", "comproto.MsgSysAckContent",
     "errors: ERROR_EXPIRED_SESSION errors: ERROR_CHAT_GROUP_NOT_EXIST", "1A 03 90 03 01",
     "18 90 03 1A 01 01"},
    {"ack errors unnamed kept", "comproto.MsgSysAckContent", "errors: 999", "1A 02 E7 07", "18 E7 07"},
    {"ack single notice", "comproto.MsgSysAckContent",
     "singleInfo {} sysNotice { id: 1 receiver: 2 msgType: ADST_QUESTION }",
     "5A 00 A2 06 06 08 01 10 02 20 65", nullptr},
    {"ack qa recall", "comproto.MsgSysAckContent",
     "qaInfo {} sysRecall { recallAckType: REQUEST_CLI_ACK_SRV cliMsgId: 3 latestRecallState: STATE_ABORTED "
     "originMsgType: LIKE originCliMsgId: 4 originSrvMsgId: 5 originMsgSndId: 6 originMsgRcvId: 7 "
     "latestSendState: STATE_RECEIVED_C2 }",
     "62 00 AA 06 19 08 02 50 03 58 07 A0 01 E6 01 A8 01 04 B0 01 05 B8 01 06 C0 01 07 C8 01 05", nullptr},
    {"ack multiple ad", "comproto.MsgSysAckContent", "multipleInfo {} ad {}", "AA 01 00 F2 06 00", nullptr},
    {"ack consult text", "comproto.MsgSysAckContent",
     "consultInfo {} text { cliMsgId: 1 srvMsgId: 2 msgRcvId: 3 }", "FA 01 00 C2 07 06 08 01 10 02 18 03",
     nullptr},
    {"ack fandom picture", "comproto.MsgSysAckContent", "fandomInfo {} picture {}", "CA 02 00 92 08 00",
     nullptr},
    {"ack friend voice", "comproto.MsgSysAckContent", "friendInfo {} voice {}", "9A 03 00 E2 08 00", nullptr},
    {"ack fandom single video", "comproto.MsgSysAckContent", "fandomSingleInfo {} video {}",
     "EA 03 00 B2 09 00", nullptr},
    {"ack fandom multiple position", "comproto.MsgSysAckContent", "fandomMultipleInfo {} position {}",
     "BA 04 00 82 0A 00", nullptr},
    {"ack red", "comproto.MsgSysAckContent", "red {}", "D2 0A 00", nullptr},
    {"ack transfer", "comproto.MsgSysAckContent", "transfer {}", "A2 0B 00", nullptr},
    {"ack name card", "comproto.MsgSysAckContent", "namecard {}", "F2 0B 00", nullptr},
    {"ack coupon", "comproto.MsgSysAckContent", "coupon {}", "C2 0C 00", nullptr},
    {"ack file", "comproto.MsgSysAckContent", "file {}", "92 0D 00", nullptr},
    {"ack live switch", "comproto.MsgSysAckContent", "switchlive { activityId: 1 msgRcvId: 3 }",
     "EA 0D 04 08 01 18 03", nullptr},
    {"ack tip", "comproto.MsgSysAckContent", "tip { activityId: 1 }", "F2 0D 02 08 01", nullptr},
    {"ack comment", "comproto.MsgSysAckContent", "comment { activityId: 1 commentId: 2 }",
     "B2 0E 04 08 01 10 02", nullptr},
    {"ack like", "comproto.MsgSysAckContent", "like { activityId: 1 likeId: 2 }", "82 0F 04 08 01 10 02",
     nullptr},
    {"ack later member wins", "comproto.MsgSysAckContent", "comment {}", "B2 0E 00", "C2 07 00 B2 0E 00"},
    {"ack activity field 2 unknown", "comproto.MsgSysAckActivity", nullptr, "08 05 10 01", "10 01 08 05"},

    // Question notices.
    {"question", "comproto.MsgSysNoticeQuestion", R"(id: 1 title: "t" questioner {} description: "d")",
     "08 01 12 01 74 1A 00 22 01 64", nullptr},
    {"question reply", "comproto.MsgSysNoticeQuestionreply",
     R"(id: 1 type: ADST_REPLY_ANSWER user {} questionTitle: "q" words: "w")",
     "08 01 10 01 1A 00 22 01 71 2A 01 77", nullptr},
    {"notice empty question", "comproto.MSGSYSNOTICE", "adstQuestion {}", "82 F1 04 00", nullptr},
    {"notice empty question reply", "comproto.MSGSYSNOTICE", "adstQuestionReply {}", "A2 F7 04 00", nullptr},

    // Notices.
    {"notice upgrade", "comproto.MSGSYSNOTICE", "msgType: UPGRADE upgrade { force: true }",
     "08 0A A2 51 02 20 01", nullptr},
    {"notice hash before upgrade", "comproto.MSGSYSNOTICE",
     R"(msgType: UPGRADE upgrade { force: true } hash { md5: "abc" })",
     "08 0A F2 0F 05 0A 03 61 62 63 A2 51 02 20 01", nullptr},
    {"notice friend before hash", "comproto.MSGSYSNOTICE",
     R"(msgType: FRIEND_APPLY friendApply { id: 7 } hash { md5: "abc" })",
     "08 02 C2 0C 02 08 07 F2 0F 05 0A 03 61 62 63", nullptr},
    {"notice header", "comproto.MSGSYSNOTICE",
     R"(msgType: ORDER whenCreated: 2 receiverId: 3 receiverType: 4 hint: "h" tag: "t" id: 7 debugInfo: "d"
        timestamp: 1 sendstate: STATE_SHAPED_C1 recallstate: STATE_SHAPED_C1 readstate: STATE_SHAPED_C1
        notificationLevel: NOTIFICATION_SILENT order {})",
     "08 01 10 02 18 03 20 04 2A 01 68 32 01 74 38 07 5A 01 64 B0 01 01 F8 01 01 80 02 01 88 02 01 90 03 04 "
     "A2 06 00",
     nullptr},
    {"notice unnamed kind", "comproto.MSGSYSNOTICE", "msgType: 99", "08 63", nullptr},
    {"notice unknown field last", "comproto.MSGSYSNOTICE", nullptr, "08 01 48 01", "48 01 08 01"},
    {"notice order", "comproto.MSGSYSNOTICE",
     R"(order { id: 1 oldState: "o" newState: "n" shopId: 5 expressInfo { name: "e" id: "x" } })",
     "A2 06 12 08 01 12 01 6F 1A 01 6E 28 05 5A 06 0A 01 65 12 01 78", nullptr},
    {"notice friend application", "comproto.MSGSYSNOTICE",
     R"(friendApply { id: 1 friendFrom: 2 friendTo: 3 portraitQC: "p" status: "s" alert: true alertSelf: true
        friendFromNickname: "f" remarkName: "r" friendToNickname: "t" msg: "m" chatOnly: true upgrading: true
        addBy: "a" })",
     "C2 0C 23 08 01 10 02 18 03 22 01 70 2A 01 73 30 01 3A 01 66 42 01 72 48 01 52 01 74 5A 01 6D 60 01 68 "
     "01 "
     "72 01 61",
     nullptr},
    {"notice product return", "comproto.MSGSYSNOTICE",
     R"(productReturn { id: 1 oldState: "o" newState: "n" shopId: 5 orderId: 6 expressInfo {} })",
     "E2 12 0E 08 01 12 01 6F 1A 01 6E 28 05 30 06 5A 00", nullptr},
    {"notice staff", "comproto.MSGSYSNOTICE",
     R"(staff { id: 1 oldState: "o" newState: "n" shopId: 4 shop: "s" staffNickname: "k" category: -1 hint: "h"
        roles: "r" })",
     "C2 25 21 08 01 12 01 6F 1A 01 6E 20 04 2A 01 73 32 01 6B 38 " FF9 " 01 42 01 68 4A 01 72", nullptr},
    {"notice staff role", "comproto.MSGSYSNOTICE",
     R"(staffRole { id: 1 role: "r" type: "t" shop: "s" shopId: 5 roles: "x" })",
     "E2 2B 10 08 01 12 01 72 1A 01 74 22 01 73 28 05 32 01 78", nullptr},
    {"notice session", "comproto.MSGSYSNOTICE", R"(session { reason: "r" session: "s" time: 3 })",
     "82 32 08 0A 01 72 12 01 73 18 03", nullptr},
    {"notice empty coupon present", "comproto.MSGSYSNOTICE", "shopCoupon {}", "A2 38 00", nullptr},
    {"notice coupon", "comproto.MSGSYSNOTICE", R"(shopCoupon { shop: "s" })", "A2 38 03 0A 01 73", nullptr},
    {"notice shop application", "comproto.MSGSYSNOTICE", R"(shopApply { id: 1 name: "n" status: "s" })",
     "C2 3E 08 08 01 12 01 6E 1A 01 73", nullptr},
    {"notice member application", "comproto.MSGSYSNOTICE",
     R"(memberApply { status: "s" group: 2 groupName: "g" member: 4 alias: "a" id: 6 byInvite: true removed: true
        noFavo: true alert: true msg: "m" })",
     "E2 44 1A 0A 01 73 10 02 1A 01 67 20 04 2A 01 61 30 06 38 01 40 01 48 01 50 01 5A 01 6D", nullptr},
    {"notice upgrade fields", "comproto.MSGSYSNOTICE",
     R"(upgrade { clientType: HUV deviceType: SAFARI latestVersion: "v" force: true relogin: true note: "n"
        checksum: "c" size: 8 })",
     "A2 51 14 08 05 10 80 01 1A 01 76 20 01 28 01 32 01 6E 3A 01 63 40 08", nullptr},
    {"notice platform application", "comproto.MSGSYSNOTICE", R"(platConsApply { id: 1 status: "s" })",
     "C2 57 05 08 01 12 01 73", nullptr},
    {"notice shop open", "comproto.MSGSYSNOTICE", "shopOpen { shops: 1 }", "E2 5D 03 12 01 01", nullptr},
    {"notice shop info", "comproto.MSGSYSNOTICE", R"(shopInfo { id: 1 name: "n" })",
     "82 64 05 08 01 12 01 6E", nullptr},
    {"notice circle administration", "comproto.MSGSYSNOTICE",
     R"(groupAdmin { fandom { groupId: 1 } type: "t" })", "A2 6A 08 0A 03 A8 06 01 12 01 74", nullptr},
    {"notice user info", "comproto.MSGSYSNOTICE", "userInfo { id: 1 }", "C2 70 02 08 01", nullptr},
    {"notice later member wins", "comproto.MSGSYSNOTICE", "session {}", "82 32 00", "A2 06 00 82 32 00"},
    {"shops packed and unpacked", "comproto.MsgSysNoticeShopopen", "shops: 5 shops: 300 alert: true",
     "12 03 05 AC 02 18 01", "10 05 10 AC 02 18 01"},

    // Read receipts.
    {"read empty ad", "comproto.MsgSysReadContent", "ad {}", "F2 06 00", nullptr},
    {"read errors", "comproto.MsgSysReadContent",
     "errors: ERROR_ILLEGAL errors: ERROR_EXPIRED_SESSION errors: ERROR_CHAT_SENDER_BLOCKED",
     "1A 05 00 90 03 C9 01", "18 00 18 90 03 18 C9 01"},
    {"read receiver type -1", "comproto.MSGSYSREAD", "receiverType: -1", "50 " FF9 " 01", nullptr},
    {"read object", "comproto.MsgSysReadContent", "object {}", "BA 07 00", nullptr},
    {"read receipt", "comproto.MSGSYSREAD",
     R"(hash {} whenCreated: 2 tag: "t" receiverId: 6 receiverType: 10 debugInfo: "d"
        msgContentList { type: LIKE mode: FANDOM fandomInfo {} like { activityId: 1 likeId: 2 } })",
     "10 02 22 01 74 30 06 50 0A 5A 01 64 A2 06 0F 08 E6 01 10 28 CA 02 00 82 0F 04 08 01 10 02 F2 0F 00",
     nullptr},
    {"read single notice", "comproto.MsgSysReadContent",
     "singleInfo {} sysNotice { id: 1 receiver: 2 msgType: 99 }", "5A 00 A2 06 06 08 01 10 02 20 63",
     nullptr},
    {"read qa text", "comproto.MsgSysReadContent", "qaInfo {} text { cliMsgId: 1 srvMsgId: 2 msgRcvId: 3 }",
     "62 00 C2 07 06 08 01 10 02 18 03", nullptr},
    {"read multiple picture", "comproto.MsgSysReadContent", "multipleInfo {} picture {}", "AA 01 00 92 08 00",
     nullptr},
    {"read consult voice", "comproto.MsgSysReadContent", "consultInfo {} voice {}", "FA 01 00 E2 08 00",
     nullptr},
    {"read friend video", "comproto.MsgSysReadContent", "friendInfo {} video {}", "9A 03 00 B2 09 00",
     nullptr},
    {"read fandom single position", "comproto.MsgSysReadContent", "fandomSingleInfo {} position {}",
     "EA 03 00 82 0A 00", nullptr},
    {"read fandom multiple red", "comproto.MsgSysReadContent", "fandomMultipleInfo {} red {}",
     "BA 04 00 D2 0A 00", nullptr},
    {"read transfer", "comproto.MsgSysReadContent", "transfer {}", "A2 0B 00", nullptr},
    {"read name card", "comproto.MsgSysReadContent", "namecard {}", "F2 0B 00", nullptr},
    {"read coupon", "comproto.MsgSysReadContent", "coupon {}", "C2 0C 00", nullptr},
    {"read file", "comproto.MsgSysReadContent", "file {}", "92 0D 00", nullptr},
    {"read activity", "comproto.MsgSysReadContent", "activity { activityId: 1 msgRcvId: 3 }",
     "E2 0D 04 08 01 18 03", nullptr},
    {"read comment", "comproto.MsgSysReadContent", "comment { activityId: 1 commentId: 2 }",
     "B2 0E 04 08 01 10 02", nullptr},
    {"read later member wins", "comproto.MsgSysReadContent", "picture {}", "92 08 00", "C2 07 00 92 08 00"},
    {"read activity field 2 unknown", "comproto.MsgSysReadActivity", nullptr, "08 01 10 09", "10 09 08 01"},
    {"read notice field 3 unknown", "comproto.MsgSysReadSysNotice", nullptr, "08 01 18 01", "18 01 08 01"},

    // Recalls.
    {"recall empty ad", "comproto.MSGSYSRECALL", "ad {}", "F2 06 00", nullptr},
    {"recall worked example", "comproto.MSGSYSRECALL",
     "cliMsgId: 9 recallLevel: RECALL_NORMAL object { originCliMsgId: 5 originSrvMsgId: 7 }",
     "68 09 78 0A 92 0D 04 08 05 10 07", nullptr},
    {"recall delete", "comproto.MSGSYSRECALL", "recallLevel: RECALL_DELETE", "78 1E", nullptr},
    {"recall unnamed level kept", "comproto.MSGSYSRECALL", "recallLevel: 5", "78 05", nullptr},
    {"recall receiver type -1", "comproto.MSGSYSRECALL", "receiverType: -1", "50 " FF9 " 01", nullptr},
    {"recall ad before mode record", "comproto.MSGSYSRECALL",
     R"(hash {} type: SYSRECALL mode: FANDOM whenCreated: 3 tag: "t" receiverId: 6 debugInfo: "d" ad {}
        fandomInfo {})",
     "08 1E 10 28 18 03 22 01 74 30 06 5A 01 64 F2 06 00 EA 08 00 F2 0F 00", nullptr},
    {"recall object after mode record", "comproto.MSGSYSRECALL",
     "singleInfo {} object { originMsgSndId: 3 originMsgRcvId: 4 }", "FA 06 00 92 0D 04 18 03 20 04",
     nullptr},
    {"recall qa", "comproto.MSGSYSRECALL", "qaInfo {}", "82 07 00", nullptr},
    {"recall multiple", "comproto.MSGSYSRECALL", "multipleInfo {}", "CA 07 00", nullptr},
    {"recall consult", "comproto.MSGSYSRECALL", "consultInfo {}", "9A 08 00", nullptr},
    {"recall friend", "comproto.MSGSYSRECALL", "friendInfo {}", "BA 09 00", nullptr},
    {"recall fandom single", "comproto.MSGSYSRECALL", "fandomSingleInfo {}", "8A 0A 00", nullptr},
    {"recall fandom multiple", "comproto.MSGSYSRECALL", "fandomMultipleInfo {}", "DA 0A 00", nullptr},
    {"recall later member wins", "comproto.MSGSYSRECALL", "ad {}", "F2 06 00", "92 0D 00 F2 06 00"},
    {"recall unknown after hash", "comproto.MSGSYSRECALL", nullptr, "F2 0F 00 28 01", "28 01 F2 0F 00"},
    {"recall text", "comproto.MsgSysRecallText", "originCliMsgId: 1 originSrvMsgId: 2", "08 01 10 02",
     nullptr},
    {"recall picture", "comproto.MsgSysRecallPicture", "originCliMsgIdd: 1 originSrvMsgId: 2", "08 01 10 02",
     nullptr},
    {"recall voice", "comproto.MsgSysRecallVoice", "originCliMsgId: 1 originSrvMsgId: 2", "08 01 10 02",
     nullptr},
    {"recall video", "comproto.MsgSysRecallVideo", "originCliMsgId: 1 originSrvMsgId: 2", "08 01 10 02",
     nullptr},

    // Classroom common types.
    {"classroom file two-byte tags", "eduproto.FILE",
     R"(url: "u" id: 1 name: "n" format: "f" size: 2 hash: "h" npages: 3)",
     "A2 01 01 75 A8 01 01 B2 01 01 6E BA 01 01 66 C0 01 02 CA 01 01 68 D0 01 03", nullptr},
    {"classroom context", "eduproto.CONTEXT",
     R"(groupId: 1 groupName: "g" activityId: 2 activityAuthor { userid: 3 nickname: "n" portraitQC: "p" alias: "a" }
        file {})",
     "08 01 12 01 67 58 02 62 0B 08 03 12 01 6E 22 01 70 2A 01 61 AA 01 00", nullptr},
    {"classroom context empty author present", "eduproto.CONTEXT", "activityAuthor {}", "62 00", nullptr},
    {"classroom client keeps field 3", "eduproto.Client", nullptr, "08 01 1A 01 78", "1A 01 78 08 01"},
    {"classroom slide", "eduproto.SLIDE", R"(slideId: -1 index: 2 url: "u")", "08 " FF9 " 01 10 02 1A 01 75",
     nullptr},
    {"classroom file negative size", "eduproto.FILE", "size: -1", "C0 01 " FF9 " 01", nullptr},

    // Classroom system, acknowledgement and configuration messages.
    {"classroom info member", "eduproto.MSGSYS", "type: INFO info {}", "52 00", nullptr},
    {"classroom info without member", "eduproto.MSGSYS", "type: INFO", "", nullptr},
    {"classroom query", "eduproto.MSGSYS", R"(type: QUERY query { type: SLIDE_INFO params: "{}" })",
     "08 28 82 05 06 08 01 5A 02 7B 7D", nullptr},
    {"classroom warn", "eduproto.MSGSYS", "warn {}", "A2 01 00", nullptr},
    {"classroom error", "eduproto.MSGSYS", "error {}", "F2 01 00", nullptr},
    {"classroom history", "eduproto.MSGSYS", "history { type: ALL }", "C2 02 02 08 02", nullptr},
    {"classroom logout", "eduproto.MSGSYS", "logout {}", "92 03 00", nullptr},
    {"classroom session", "eduproto.MSGSYS", R"(session { reason: "r" session: "s" time: 3 id: 4 })",
     "E2 03 0B 0A 01 72 12 01 73 18 03 F0 0F 04", nullptr},
    {"classroom upgrade", "eduproto.MSGSYS",
     R"(upgrade { clientType: LIGHTAPP deviceType: SAFARI latestVersion: "v" force: true relogin: true note: "n"
        checksum: "c" size: 8 id: 9 })",
     "B2 04 17 08 40 10 80 01 1A 01 76 20 01 28 01 32 01 6E 3A 01 63 40 08 F0 0F 09", nullptr},
    {"classroom unnamed system kind", "eduproto.MSGSYS", "type: 50", "08 32", nullptr},
    {"classroom later member wins", "eduproto.MSGSYS", "warn {}", "A2 01 00", "52 00 A2 01 00"},
    {"classroom query fields", "eduproto.MsgSysQuery",
     R"(type: SLIDE_INFO method: POST params: "p" content: "c")", "08 01 10 01 5A 01 70 AA 01 01 63",
     nullptr},
    {"classroom ack two oneofs", "eduproto.MSGACK", "type: T_BULLET subType: -1 session {} ackSession {}",
     "08 03 10 " FF9 " 01 52 00 F2 06 00", nullptr},
    {"classroom config", "eduproto.MSGCONFIG",
     "allowBullet: true allowUnderstand: true allowComment: true clientLimit: 5", "08 01 10 01 18 01 58 05",
     nullptr},

    // Classroom events and bullets.
    {"event slide jump", "eduproto.MSGEVENT",
     "type: EVENT_JUMP time: 9 slideJump { to { index: 1 } from { index: 2 } }",
     "08 05 10 09 7A 08 0A 02 10 01 12 02 10 02", nullptr},
    {"event live on member", "eduproto.MSGEVENT", "liveOn {}", "5A 00", nullptr},
    {"event live off member", "eduproto.MSGEVENT", "liveOff {}", "62 00", nullptr},
    {"event show on member", "eduproto.MSGEVENT", "showOn {}", "6A 00", nullptr},
    {"event show off member", "eduproto.MSGEVENT", "showOff {}", "72 00", nullptr},
    {"event nothing set", "eduproto.MSGEVENT", "type: ET_ILLEGAL time: 0", "", nullptr},
    {"event later member wins", "eduproto.MSGEVENT", "slideJump {}", "7A 00", "5A 00 7A 00"},
    {"event jump twice merges", "eduproto.MSGEVENT", "slideJump { to { index: 3 } from { index: 2 } }",
     "7A 08 0A 02 10 03 12 02 10 02", "7A 08 0A 02 10 01 12 02 10 02 7A 04 0A 02 10 03"},
    {"bullet all fields", "eduproto.MSGBULLET",
     R"(author { userid: 1 } id: 2 content: "c" time: 4 color: 4294967295 font: "f" fontSize: FS_LARGE)",
     "0A 02 08 01 10 02 1A 01 63 20 04 28 FF FF FF FF 0F 32 01 66 38 02", nullptr},
    {"bullet unnamed size kept", "eduproto.MSGBULLET", "fontSize: 3", "38 03", nullptr},

    // Slide comments and understanding.
    {"slide comment", "eduproto.MSGCOMMENT",
     R"(slide { index: 1 } comment { author {} id: 2 content: "c" time: 4 origin {} })",
     "0A 02 10 01 12 0B 0A 00 10 02 1A 01 63 20 04 2A 00", nullptr},
    {"slide comment empty entry", "eduproto.MSGCOMMENT", "comment {}", "12 00", nullptr},
    {"comment content as varint is unknown", "eduproto.COMMENT", nullptr, "18 05", "18 05"},
    {"understanding", "eduproto.MSGUNDERSTAND", "slide {} understand {}", "0A 00 52 00", nullptr},
    {"understanding mark", "eduproto.UNDERSTAND", "understand: U_MISUNDERSTOOD author {} time: 3",
     "08 02 12 00 18 03", nullptr},
    {"understanding negative mark", "eduproto.UNDERSTAND", "understand: -1", "08 " FF9 " 01", nullptr},

    // Classroom envelope.
    {"classroom envelope header", "eduproto.VLEDUMSG",
     R"(routeType: C2S userid: -1 role: SPEAKER version: "0.1" whenCreated: 5 debugInfo: "d" context {} msgContent {})",
     "08 01 10 " FF9 " 01 18 01 5A 03 30 2E 31 60 05 6A 01 64 A2 01 00 AA 01 00", nullptr},
    {"classroom envelope unnamed role", "eduproto.VLEDUMSG", "routeType: 9 role: 7", "08 09 18 07", nullptr},
    {"classroom block lists", "eduproto.MSGCONTENT",
     "msgSys {} msgAck {} msgConfig {} msgEvent {} msgBullet {} msgUnderstand {} msgComment {}",
     "0A 00 12 00 1A 00 5A 00 AA 01 00 FA 01 00 CA 02 00", nullptr},
    {"classroom envelope unknown field last", "eduproto.VLEDUMSG", nullptr, "08 01 98 06 01",
     "98 06 01 08 01"},
};

#undef FF9

}  // namespace

// Qt Test calls this once before the other tests and skips them all if it fails, so a schema that
// cannot be loaded shows up as one clear failure rather than as hundreds of failed lookups.
void SchemaWireTest::initTestCase()
{
    // Registers both schemas with the generated pool before lookups by name.
    QVERIFY(comproto::ZEPMSG::descriptor() != nullptr);
    // The second schema needs its own reference. The eduproto rows name their types only as
    // strings, and a string gives the linker no reason to keep generated code that sits in a
    // static library.
    QVERIFY(eduproto::VLEDUMSG::descriptor() != nullptr);
}

// Turns the constant table into Qt Test rows. The hex is decoded here, so the test method works on
// raw bytes, and null pointers become null Qt values that still tell "not given" apart from "given
// but empty".
void SchemaWireTest::GoldenVectors_data()
{
    // Column names and types form a contract with the QFETCH lines in GoldenVectors: a different
    // name or type there aborts the test at run time instead of failing to compile. The order of
    // the columns must also match the order of the values streamed into each row.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("text");
    // The bytes travel as QByteArray, which stores its length, so zero bytes in the middle
    // survive. Most submessage rows depend on this: the vector 0A 00 would shrink to one byte if
    // it were handled as a C string.
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("in");
    for (const GoldenVector& vector : kGoldenVectors) {
        // fromLatin1 on "" yields an empty string that is not null, so "envelope empty" keeps its
        // text check, while a null pointer is mapped to a default-constructed QString. The same
        // split applies to `in`. Replacing the isNull tests in GoldenVectors with isEmpty would
        // quietly drop the text check of such rows.
        QTest::newRow(vector.name) << QString::fromLatin1(vector.type)
                                   << (vector.text ? QString::fromLatin1(vector.text) : QString())
                                   << QByteArray::fromStdString(Bytes(vector.out))
                                   << (vector.in ? QByteArray::fromStdString(Bytes(vector.in))
                                                 : QByteArray());
    }
}

// Reaches the same canonical bytes by up to three routes: parsing `out` itself, building the
// message from text, and parsing the alternative encoding `in`. Bytes are compared as hex strings
// so that a failure prints something readable. The first route runs for each row, and the other
// two only where the row supplies their input.
void SchemaWireTest::GoldenVectors()
{
    QFETCH(QString, type);
    QFETCH(QString, text);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, in);
    // toStdString copies by length, so embedded zeros stay in. This one value is the yardstick for
    // all three comparisons below.
    const std::string expected = out.toStdString();

    // Creates the message from its name at run time, since the table mixes many types in one loop.
    // From here on the code knows only the Message base class and leaves the field layout to the
    // generated type behind it.
    std::unique_ptr<google::protobuf::Message> parsed = NewMessage(type.toStdString());
    // Guards the dereference on the next line and prints the type name, so a misspelt type in the
    // table is easy to find.
    QVERIFY2(parsed, qPrintable(type));
    // Parsing succeeds even when a field is unknown or arrives with the wrong wire type. In
    // "picture member as varint is unknown", A8 06 01 is field 101 sent as a varint where a
    // submessage is declared, so the runtime stores it with the unknown fields instead of
    // rejecting the message.
    QVERIFY(parsed->ParseFromString(expected));
    // Writing the parsed message back must give the same bytes, which shows that nothing was
    // dropped and that `out` really is in the runtime's own order. For vectors without text this
    // is where retained unknown fields are checked: 08 01 10 05 for comproto.Client must come out
    // with its stray 10 05 intact.
    QCOMPARE(Hex(parsed->SerializeAsString()), Hex(expected));

    // Tests for null rather than empty. Unknown fields have no name in the schema, so rows about
    // them cannot be written as text and rely on the byte checks alone.
    if (!text.isNull()) {
        std::unique_ptr<google::protobuf::Message> built = NewMessage(type.toStdString());
        // The text parser resolves names through the descriptor and returns false for a field or
        // enum name it does not know. A renamed member is therefore caught here even though the
        // bytes would not have changed.
        QVERIFY2(google::protobuf::TextFormat::ParseFromString(text.toStdString(), built.get()),
                 qPrintable(text));
        // Protobuf 3.21 writes a double of -0.0: it tests the bits, not the
        // value as the 3.5 runtime did. No field the client builds or reads is
        // a double.
        QEXPECT_FAIL("coordinate negative zero unwritten", "this protobuf runtime writes -0.0", Abort);
        // Shows which fields the runtime chooses to write: "long: 0 lat: 0" must give no bytes,
        // while "long: 1" gives tag 09 and eight bytes of double. For the negative zero row the
        // mismatch is expected, since the runtime writes 11 followed by seven 00 and an 80, and
        // Abort ends that row at this line. If a runtime left the field out, the row would be
        // reported as an unexpected pass, which also counts as a failure.
        QCOMPARE(Hex(built->SerializeAsString()), Hex(expected));
        google::protobuf::util::DefaultFieldComparator comparator;
        // NaN is not equal to itself under normal floating-point rules, so without this setting
        // "coordinate NaN written" would fail the comparison below although both messages hold the
        // same bits.
        comparator.set_treat_nan_as_equal(true);
        google::protobuf::util::MessageDifferencer differencer;
        // The differencer keeps only the pointer and does not take ownership, so the comparator
        // has to outlive it. Declaring the comparator first ensures that, because locals are
        // destroyed in reverse order.
        differencer.set_field_comparator(&comparator);
        // Brings the two routes together: `built` came from names in text and `parsed` from
        // numbers on the wire. Comparing the messages field by field confirms that both ended up
        // in the same fields with the same values, beyond the byte check on each of them.
        QVERIFY(differencer.Compare(*built, *parsed));
    }
    // Runs for rows with a second encoding, and does so even when the text is null, as with
    // unknown fields that arrive ahead of known ones and must move behind them.
    if (!in.isNull()) {
        std::unique_ptr<google::protobuf::Message> other = NewMessage(type.toStdString());
        // Parsing applies protobuf's merge rules to repeated input. The same submessage twice is
        // merged: in "event jump twice merges" the first copy sets the indexes to 1 and 2, the
        // second sets only `to` to 3, and the result is 3 and 2. Two different members of one
        // oneof do not merge; the later replaces the earlier, so 52 00 E2 03 00 keeps just E2 03
        // 00.
        QVERIFY(other->ParseFromString(in.toStdString()));
        // The variant has to collapse to the very same canonical bytes. A bool sent as 10 02, for
        // instance, is read as true and written back as 10 01.
        QCOMPARE(Hex(other->SerializeAsString()), Hex(expected));
    }
}

// Covers what the golden vectors cannot see. The serialiser sorts by field number, so moving a
// declaration within a message leaves its bytes unchanged, and only the descriptor shows the
// difference.
void SchemaWireTest::DeclarationOrder_data()
{
    // Declarations whose order differs from their numbers; the text form and
    // every generated binding follow the declaration order.
    QTest::addColumn<QString>("type");
    // Expected members as name=number pairs separated by single spaces, complete and in
    // declaration order. The test compares the joined string as a whole, so a double space or a
    // missing member in a row is a failure.
    QTest::addColumn<QString>("declared");
    // Declared as 1, 4, 6, 2, 5, 3, yet the matching golden vector 08 07 10 01 18 01 20 09 28 01
    // 30 05 carries fields 1 to 6 in sequence. The two rows together pin both orders.
    QTest::newRow("consult fields")
        << "comproto.MsgConsultModeFields"
        << "shopID=1 staffID=4 staffClienttype=6 canConsult=2 fromCustomer=5 shouldDisTime=3";
    // The author has the highest number, 132, but is declared first. On the wire it goes last, as
    // tag A2 08: 34 + 8 * 128 = 1058, which is 132 * 8 + 2.
    QTest::newRow("fandom fields") << "comproto.MsgFandomModeFields"
                                   << "activityAuthor=132 groupId=101 groupName=102 activityId=111";
    QTest::newRow("chat envelope")
        << "comproto.ZEPMSG"
        << "type=1 version=2 pri=3 whenCreated=4 whenSent=5 receiverId=6 appId=10 hash=7 "
           "debug=8 debugInfo=9 encType=101 zepMsgContent=201";
    // Here hash is declared first with number 254, so on the wire it lands between the topic list
    // (201) and the link list (301), as the "text message number order" vector shows.
    QTest::newRow("text message") << "comproto.MSGTEXT"
                                  << "hash=254 text=1 share=3 allReferred=2 msgTextReferList=101 "
                                     "msgTextTopicList=201 msgTextLinkList=301";
    // Members of a oneof count as ordinary fields of their message, so the descriptor lists them
    // here along with the header fields. The message kinds from msgText onwards and the mode
    // records from singleInfo onwards therefore appear in this string without any mark of their
    // grouping.
    QTest::newRow("im object header")
        << "comproto.MSGIMOBJECT"
        << "mode=1 type=9 whenCreated=2 cliMsgId=3 srvMsgId=4 receiverId=5 "
           "receiverType=6 srvHandleTime=249 fromwho=7 fromname=14 "
           "beforeMessageTime=8 sendstate=11 recallstate=12 readstate=13 tag=250 "
           "debugInfo=251 msgText=10 msgPicture=20 msgVoice=30 msgVideo=40 "
           "msgPosition=50 msgRed=60 msgTransfer=70 msgNamecard=80 msgCoupon=90 "
           "msgFile=100 singleInfo=200 multipleInfo=201 consultInfo=202 "
           "fandomSingleInfo=203 fandomMultipleInfo=204 qaInfo=210";
    // fileInfo has number 202 but is declared after friendInfo, number 211. The vector "tip file
    // before friend" shows the opposite order on the wire, and since both are set there at once,
    // they cannot belong to the same oneof.
    QTest::newRow("tip file after oneof")
        << "comproto.MSGTIP"
        << "hash=254 mode=1 whenCreated=3 tag=4 hint=5 receiverId=6 "
           "receiverType=10 debugInfo=11 timestamp=22 sendstate=31 "
           "recallstate=32 readstate=33 notificationLevel=50 amount=51 user=52 "
           "fandomInfo=201 friendInfo=211 fileInfo=202";
    QTest::newRow("friend application")
        << "comproto.MsgSysNoticeFriend"
        << "id=1 friendFrom=2 friendTo=3 portraitQC=4 status=5 alert=6 "
           "alertSelf=9 friendFromNickname=7 remarkName=8 friendToNickname=10 "
           "msg=11 chatOnly=12 upgrading=13 addBy=14";
    // ad has number 110, below the mode records from 111 to 171, yet it is declared after them. It
    // is therefore written ahead of a mode record (F2 06 before EA 08 for fandomInfo), while
    // object, number 210, is written behind it.
    QTest::newRow("recall oneofs")
        << "comproto.MSGSYSRECALL"
        << "hash=254 type=1 mode=2 whenCreated=3 tag=4 receiverId=6 receiverType=10 "
           "debugInfo=11 cliMsgId=13 recallLevel=15 singleInfo=111 qaInfo=112 "
           "multipleInfo=121 consultInfo=131 fandomInfo=141 friendInfo=151 "
           "fandomSingleInfo=161 fandomMultipleInfo=171 ad=110 object=210";
    // From this row on the names denote enums, which take the second branch of the test. Value
    // order is checked just like field order: 400 stands second, directly after the zero value
    // that proto3 requires to come first.
    QTest::newRow("error codes")
        << "comproto.MsgError"
        << "ERROR_ILLEGAL=0 ERROR_EXPIRED_SESSION=400 ERROR_CHAT_GROUP_NOT_EXIST=1 "
           "ERROR_CHAT_SENDER_NOT_IN_GROUP=2 ERROR_CHAT_RECEIVER_NOT_IN_GROUP=3 "
           "ERROR_CHAT_SENDER_NOT_ADMIN=4 ERROR_CHAT_RECEIVER_NOT_ADMIN=5 "
           "ERROR_CHAT_NOT_FRIEND=21 ERROR_CHAT_NO_BA=31 ERROR_CHAT_GROUP_INVISIBLE=41 "
           "ERROR_CHAT_SENDER_BLOCKED=201 ERROR_CHAT_SENDER_IN_BLACKLIST=202";
    QTest::newRow("history contents")
        << "comproto.HistoryContent"
        << "ALL_HIST=0 ACTIVITY_HIS=1 SWITCHLIVE_HIS=33 TIP_HIS=49 COMMENT_HIS=2 "
           "LIKE_HIS=4 NOTICE_HIS=8 CHAT_HIS=16 CONSULT_HIS=32 RECALL_HIS=64 "
           "FANDOM_CHAT_HIS=128";
    // Numbers 31 and 32 are declared after 60, so sorting this list by number would break the row.
    QTest::newRow("classroom system kinds") << "eduproto.MsgSysType"
                                            << "INFO=0 WARN=10 ERROR=20 PULLHISTORY=30 QUERY=40 LOGOUT=60 "
                                               "NOTICE_SESSION=31 NOTICE_UPGRADE=32";
}

// Rebuilds the name=number list from the live descriptors and compares it with the row. A full
// name can denote a message or an enum, so the message lookup comes first and the enum lookup runs
// only when it finds nothing.
void SchemaWireTest::DeclarationOrder()
{
    QFETCH(QString, type);
    QFETCH(QString, declared);
    // The generated pool holds the schemas compiled into the program, so the test sees what the
    // running code uses rather than a .proto file read from disk. It owns the descriptors it
    // returns, and none of them may be deleted here.
    const google::protobuf::DescriptorPool* pool = google::protobuf::DescriptorPool::generated_pool();
    QStringList actual;
    if (const google::protobuf::Descriptor* message = pool->FindMessageTypeByName(type.toStdString())) {
        // field(i) is indexed by position in the declaration, not by field number, which is
        // exactly what this test needs. Reflection's ListFields would not do, because it returns
        // only fields that are set and sorts them by number.
        for (int i = 0; i < message->field_count(); ++i) {
            actual << QStringLiteral("%1=%2")
                          .arg(QString::fromStdString(message->field(i)->name()))
                          .arg(message->field(i)->number());
        }
    } else if (const google::protobuf::EnumDescriptor* enumeration =
                   pool->FindEnumTypeByName(type.toStdString())) {
        // value(i) likewise follows the declaration, so an enum value that has been moved is
        // noticed even when its number is unchanged.
        for (int i = 0; i < enumeration->value_count(); ++i) {
            actual << QStringLiteral("%1=%2")
                          .arg(QString::fromStdString(enumeration->value(i)->name()))
                          .arg(enumeration->value(i)->number());
        }
    } else {
        // Ends the row with the unknown name in the message. Without it an empty list would be
        // compared with the expected string, which would look like a type that had lost all its
        // members.
        QFAIL(qPrintable(QStringLiteral("no type %1").arg(type)));
    }
    // One string comparison covers several kinds of change at once: a member added, removed,
    // renamed, renumbered or moved makes the two strings differ, and the failure output shows both
    // in full.
    QCOMPARE(actual.join(QLatin1Char(' ')), declared);
}

// Lists for each enum the numbers that have a name and a few that do not. The golden vectors prove
// that unnamed numbers survive a round trip; these rows prove that the numbers concerned really
// have no name.
void SchemaWireTest::EnumValidity_data()
{
    QTest::addColumn<QString>("type");
    // Must be the complete set of declared numbers, each listed once, because the test compares
    // its size with the enum's value count. Adding a value to the schema means adding it here too.
    QTest::addColumn<QList<int>>("named");
    // Only a sample, chosen from gaps or just past the end, since the numbers without a name
    // cannot all be listed.
    QTest::addColumn<QList<int>>("unnamed");
    // The samples sit right beside declared codes: 6 follows 5, 20 precedes 21, 203 follows 202
    // and 399 precedes 400. A neighbouring code added to the schema would therefore be noticed
    // twice, by the count and by the sample.
    QTest::newRow("error codes") << "comproto.MsgError"
                                 << QList<int>{0, 1, 2, 3, 4, 5, 21, 31, 41, 201, 202, 400}
                                 << QList<int>{6, 20, 203, 399};
    QTest::newRow("chat receiver kinds")
        << "comproto.MsgReceiverType" << QList<int>{0, 1, 2, 4, 5, 64, 128} << QList<int>{3, 8};
    // Same short name as in the chat schema but not the same set: 5 is named there and has no name
    // here. Code that converts a receiver kind between the schemas cannot assume that each number
    // has a counterpart.
    QTest::newRow("classroom receiver kinds")
        << "eduproto.MsgReceiverType" << QList<int>{0, 1, 2, 4, 64, 128} << QList<int>{5};
    QTest::newRow("small envelope kinds")
        << "comproto.SMALLMSGTYPE" << QList<int>{0, 1, 2, 3} << QList<int>{4, 7};
    QTest::newRow("key kinds") << "comproto.ENCKEY_TYPE" << QList<int>{0} << QList<int>{1};
    // 35 is the number used by the "system header and pull" vector, where it is written as 08 23.
    // Its absence from the enum is what makes that vector a test of an unnamed value.
    QTest::newRow("chat system kinds")
        << "comproto.MsgSysType" << QList<int>{0, 10, 20, 30, 31, 40, 50, 60} << QList<int>{35};
    // Differs from the chat enum in both directions: 32 is named only here, and 50 only there. The
    // vector "classroom unnamed system kind" sends 50, as 08 32, and depends on it having no name
    // in this schema.
    QTest::newRow("classroom system kinds")
        << "eduproto.MsgSysType" << QList<int>{0, 10, 20, 30, 31, 32, 40, 60} << QList<int>{50, 70, 80};
    // The "system header and pull" vector sends historyContent 3, which this row shows to be
    // unnamed even though 1 and 2 are both declared. A lookup by number finds only values that are
    // declared as such, not sums of them.
    QTest::newRow("history contents")
        << "comproto.HistoryContent" << QList<int>{0, 1, 2, 4, 8, 16, 32, 33, 49, 64, 128} << QList<int>{3};
    QTest::newRow("recall levels") << "comproto.RecallLevel" << QList<int>{0, 10, 20, 30} << QList<int>{5};
    QTest::newRow("recall ack kinds")
        << "comproto.AckRecallType" << QList<int>{0, 1, 2, 3, 4} << QList<int>{5, 7};
    QTest::newRow("understanding") << "eduproto.UNDERSTANDTYPE" << QList<int>{0, 1, 2} << QList<int>{7};
    // The named numbers run from 0 to 15 and then jump to 101 and 102, so the samples cover the
    // start of the gap, its far end and the number just past the last value. 99 is also sent by
    // the "notice unnamed kind" vector as 08 63.
    QTest::newRow("notice kinds") << "comproto.MsgSysNoticeType"
                                  << QList<int>{0, 1,  2,  3,  4,  5,  6,  7,   8,
                                                9, 10, 11, 12, 13, 14, 15, 101, 102}
                                  << QList<int>{16, 99, 103};
}

// Compares an enum's declared numbers with the row in both directions. The count and the lookups
// work together: with distinct entries in `named`, an equal count and a hit for each entry mean
// the enum holds exactly those numbers and nothing more.
void SchemaWireTest::EnumValidity()
{
    QFETCH(QString, type);
    QFETCH(QList<int>, named);
    QFETCH(QList<int>, unnamed);
    const google::protobuf::EnumDescriptor* enumeration =
        google::protobuf::DescriptorPool::generated_pool()->FindEnumTypeByName(type.toStdString());
    QVERIFY(enumeration);
    // Catches values that were added to the schema, which the lookups alone would miss because
    // they only ask about numbers already listed. value_count also counts aliases, so a second
    // name for an existing number would be reported here.
    QCOMPARE(enumeration->value_count(), named.size());
    for (int number : named) {
        // The number is passed as the failure message because the loop runs through many of them
        // within one row, and the row label alone would not say which one was missing.
        QVERIFY2(enumeration->FindValueByNumber(number), qPrintable(QString::number(number)));
    }
    // FindValueByNumber returns null for an undeclared number. Its relative
    // FindValueByNumberCreatingIfUnknown makes up a descriptor instead, so using that one here
    // would make each of these checks fail.
    for (int number : unnamed) {
        QVERIFY2(!enumeration->FindValueByNumber(number), qPrintable(QString::number(number)));
    }
}

// Reads the event names through the custom option `name`, which each schema defines as its own
// extension of the enum value options. It first checks the expected strings, then the extension
// numbers, and finally walks the remaining enums to confirm that the option appears nowhere else
// among them.
void SchemaWireTest::EventNameOptions()
{
    // The event names travel as descriptor data on the first enum of each
    // channel; no other value of the two common files carries an option.
    const google::protobuf::EnumDescriptor* chat = comproto::SocketIOEvent_descriptor();
    // GetExtension returns the default, an empty string, when the option is not set. Comparing
    // with a non-empty text therefore proves both that the option is present and that it has the
    // right value.
    QCOMPARE(
        QString::fromStdString(chat->FindValueByName("ZEPMSG_NAME")->options().GetExtension(comproto::name)),
        QStringLiteral("kqComProto"));
    // The chat schema names two events on the same enum, one for each of its envelopes, so the
    // values are looked up by name and do not depend on their position.
    QCOMPARE(QString::fromStdString(
                 chat->FindValueByName("ZEPSMALLMSG_NAME")->options().GetExtension(comproto::name)),
             QStringLiteral("kqComProtoSmallMsg"));
    const google::protobuf::EnumDescriptor* edu = eduproto::SocketIOEvent_descriptor();
    // Establishes that there is exactly one value before value(0) is read below; QCOMPARE leaves
    // the method on a mismatch. It also means a second classroom event cannot be added without
    // this test noticing.
    QCOMPARE(edu->value_count(), 1);
    QCOMPARE(QString::fromStdString(edu->value(0)->options().GetExtension(eduproto::name)),
             QStringLiteral("vlEduProto"));
    // The option is stored in the descriptor under its number, so a reader built with another
    // number would not find the name. Both extensions extend the same options message in one pool,
    // which is why the two schemas need different numbers, 51234 and 51233.
    QCOMPARE(comproto::name.number(), 51234);
    QCOMPARE(eduproto::name.number(), 51233);

    // Any type can lead to the file that declares it; MsgType serves as the handle for each schema
    // here, which saves looking the files up by path.
    for (const google::protobuf::FileDescriptor* file :
         {comproto::MsgType_descriptor()->file(), eduproto::MsgType_descriptor()->file()}) {
        // A file descriptor lists only the enums declared at its top level. One nested inside a
        // message belongs to that message's descriptor and is not visited by this loop.
        for (int e = 0; e < file->enum_type_count(); ++e) {
            const google::protobuf::EnumDescriptor* enumeration = file->enum_type(e);
            // Comparing pointers is enough because a pool holds a single descriptor per type. Both
            // event enums are tested in both passes, so the loop need not know which file it is
            // in.
            if (enumeration == chat || enumeration == edu) {
                continue;
            }
            for (int v = 0; v < enumeration->value_count(); ++v) {
                // Checks for both extensions on each value, whichever schema it comes from,
                // because either option could be attached to any enum value. HasExtension asks
                // about presence, so even an option set to an empty string would be caught, which
                // comparing strings would miss. On failure the full name of the value is printed;
                // protobuf scopes it beside its enum, so it shows the package and the value but
                // not the enum.
                QVERIFY2(!enumeration->value(v)->options().HasExtension(comproto::name) &&
                             !enumeration->value(v)->options().HasExtension(eduproto::name),
                         enumeration->value(v)->full_name().c_str());
            }
        }
    }
}
