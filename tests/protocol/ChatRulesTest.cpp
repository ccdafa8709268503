/*
 * Runs the chat rules on envelopes written as protobuf text and compares the outcome as whole
 * messages or as short strings that fit in a data row. Received sends the text through its byte
 * form first, so the rules see a parsed message, while expected messages are built directly by
 * Envelope. HandledChatItems remembers items from one call to the next, so the order of calls
 * inside its tests matters. The time zone is state of the whole process: init saves it before a
 * test and cleanup puts it back.
 */
#include "ChatRulesTest.h"

#include <QSet>
#include <QTest>

#include <google/protobuf/util/message_differencer.h>

#include <time.h>

#include "ProtocolTestHelpers.h"
#include "realtime/rules/ChatEnvelopes.h"
#include "realtime/rules/ChatNoticeExtraction.h"
#include "realtime/rules/HandledChatItems.h"

using protocoltest::Bytes;
using protocoltest::FromText;
using protocoltest::Hex;
using protocoltest::TextOf;

namespace {

// Needs more than 32 bits and does not end in whole seconds, so a time that was cut or rounded
// would show.
constexpr qint64 kNow = Q_INT64_C(1700000000123);

comproto::ZEPMSG Envelope(const QString& text)
{
    return FromText<comproto::ZEPMSG>(text);
}

// The text form of a received envelope, parsed from its bytes as the handler
// sees it.
comproto::ZEPMSG Received(const QString& text)
{
    comproto::ZEPMSG parsed;
    parsed.ParseFromString(Envelope(text).SerializeAsString());
    return parsed;
}

// Puts the notice's fields on one line, so that a row can state them as text and a failure shows
// them together. A comment may read: 0 m21 a70 g7 f3 '写得好' @1000 id0 unread. The w part appears
// only when the whole id differs from the shortened one, as in m21 w4294967317.
QString Describe(const VLNoticeMessage& notice)
{
    // The item's whole id where the record's field cuts it.
    const QString item = notice.whole_message_id == notice.message_id
                             ? QString::number(notice.message_id)
                             : QStringLiteral("%1 w%2").arg(notice.message_id).arg(notice.whole_message_id);
    // The date is printed as milliseconds since the epoch, which keeps the expected strings
    // independent of the machine's time zone.
    return QStringLiteral("%1 m%2 a%3 g%4 f%5 '%6' @%7 id%8 %9")
        .arg(notice.message_type)
        .arg(item)
        .arg(notice.activity_id)
        .arg(notice.group_id)
        .arg(notice.message_from)
        .arg(notice.message_text)
        .arg(notice.send_date.toMSecsSinceEpoch())
        .arg(notice.id)
        .arg(notice.read ? QStringLiteral("read") : QStringLiteral("unread"));
}

// Adds up activities, comments and likes over the blocks. Other lists, such as system messages or
// tips, are left out, so an envelope holding only those counts 0.
int ItemCount(const comproto::ZEPMSG& envelope)
{
    int items = 0;
    for (const comproto::ZEPMSGCONTENT& block : envelope.zepmsgcontent())
        items += block.msgactivitylist_size() + block.msgcommentlist_size() + block.msglikelist_size();
    return items;
}

// Changing the variable is not enough: tzset makes the C library read it again. The change affects
// the whole process, and cleanup undoes it.
void SetTimeZone(const QByteArray& zone)
{
    qputenv("TZ", zone);
    tzset();
}

}  // namespace

void ChatRulesTest::init()
{
    // qgetenv gives an empty array both for an unset and for an empty variable, so whether it was
    // set is kept separately.
    had_tz_ = qEnvironmentVariableIsSet("TZ");
    saved_tz_ = qgetenv("TZ");
}

// Qt Test runs this after a failed test too, so a zone chosen by one row does not leak into the
// next.
void ChatRulesTest::cleanup()
{
    if (had_tz_) {
        qputenv("TZ", saved_tz_);
    } else {
        qunsetenv("TZ");
    }
    tzset();
}

void ChatRulesTest::PullHistoryRequest()
{
    // Comparing the serialized bytes also fixes the field numbers, which a comparison of two
    // messages built from the same schema would not notice if they changed.
    const comproto::ZEPMSG request = BuildPullHistoryRequest(1000);
    // Header fields first (1 to 5), the block last under 201 with its list under 1001.
    QCOMPARE(Hex(request.SerializeAsString()), Hex(Bytes("08 01 12 03 30 2E 31 18 05 20 E8 07 28 E8 07 "
                                                         "CA 0C 05 CA 3E 02 08 1E")));
    const comproto::MSGSYS& pull = request.zepmsgcontent(0).msgsyslist(0);
    // Neither oneof may be set: the entry in the system list carries plain fields only.
    QCOMPARE(pull.msgContent_case(), comproto::MSGSYS::MSGCONTENT_NOT_SET);
    QCOMPARE(pull.msgInfo_case(), comproto::MSGSYS::MSGINFO_NOT_SET);
    // A present-day time in milliseconds must come through whole, not cut to 32 bits.
    QCOMPARE(BuildPullHistoryRequest(kNow).whensent(), kNow);
}

// An answer has one block for each received block, in the same order, with an acknowledgement list
// even where there was nothing to acknowledge. Only circle items, the ones with fandomInfo, are
// listed in it.
void ChatRulesTest::Acknowledgement_data()
{
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("expected");

    // Type and both times are the client's own and do not depend on what was received.
    const QString header = QStringLiteral("type: C2S whenCreated: 1700000000123 whenSent: 1700000000123 ");
    const QString empty_ack =
        QStringLiteral("zepMsgContent { msgSysAckList { whenCreated: 1700000000123 } } ");

    // The received times 5 and 6 give way to the time passed in. Version, priority and receiver
    // are copied, while appId and hash do not appear in the answer. The blocks around the one with
    // the activity still get their empty lists.
    QTest::newRow("only the second of three blocks holds an activity")
        << R"(type: S2C version: "0.2" pri: HIGH whenCreated: 5 whenSent: 6 receiverId: 9 appId: 3 hash: "h"
              zepMsgContent {}
              zepMsgContent { msgActivityList { mode: FANDOM fandomInfo { groupId: 7 activityId: 70
                                                activityAuthor { id: 2 } } } }
              zepMsgContent { msgSysList { type: INFO } })"
        << QString(header + R"(version: "0.2" pri: HIGH receiverId: 9 )" + empty_ack +
                   R"(zepMsgContent { msgSysAckList { whenCreated: 1700000000123
                        msgContentList { type: ACTIVITY mode: FANDOM activity { activityId: 70 } } } } )" +
                   empty_ack);
    // Without received blocks the answer is a header alone, with no empty list added.
    QTest::newRow("no blocks") << R"(version: "0.1" pri: IMMEDIATE)"
                               << QString(header + R"(version: "0.1" pri: IMMEDIATE)");
    // What counts is the info an item holds, not its mode: the second activity says FANDOM but has
    // no fandomInfo and is skipped. Live switches and tips are skipped even with fandomInfo.
    QTest::newRow("items of other modes, live switches and tips are skipped") << R"(zepMsgContent {
                msgActivityList { friendInfo { activityId: 1 } }
                msgActivityList { mode: FANDOM }
                msgCommentList { friendInfo {} commentId: 2 }
                msgLikeList { likeId: 3 }
                msgSwitchliveList { fandomInfo { activityId: 4 } }
                msgTipList { fandomInfo { activityId: 5 } }
                msgSysNoticeList { msgType: ORDER }
              })" << QString(header + empty_ack);
    // The like is written first but acknowledged last, because the items are grouped by kind.
    // Within a kind the received order stays: 11 before 12, 21 before 22.
    QTest::newRow("activities then comments then likes, each in list order") << R"(zepMsgContent {
                msgLikeList { mode: FANDOM likeId: 31 fandomInfo { activityId: 3 } }
                msgCommentList { mode: FANDOM commentId: 21 fandomInfo { activityId: 2 } }
                msgActivityList { mode: FANDOM fandomInfo { activityId: 11 } }
                msgActivityList { mode: FANDOM fandomInfo { activityId: 12 } }
                msgCommentList { mode: FANDOM commentId: 22 fandomInfo { activityId: 2 } }
              })" << QString(header + R"(zepMsgContent { msgSysAckList { whenCreated: 1700000000123
                 msgContentList { type: ACTIVITY mode: FANDOM activity { activityId: 11 } }
                 msgContentList { type: ACTIVITY mode: FANDOM activity { activityId: 12 } }
                 msgContentList { type: COMMENT mode: FANDOM comment { activityId: 2 commentId: 21 } }
                 msgContentList { type: COMMENT mode: FANDOM comment { activityId: 2 commentId: 22 } }
                 msgContentList { type: LIKE mode: FANDOM like { activityId: 3 likeId: 31 } } } })");
    // A mode number without a name passes through unchanged, and SINGLE compares equal to a mode
    // left out of the expected text. The activity id is 2 * 2^32 + 5 and must stay whole here,
    // whereas notices shorten theirs.
    QTest::newRow("mode copied as received, also unnamed") << R"(zepMsgContent {
                msgActivityList { mode: 99 fandomInfo { activityId: 8589934597 } }
                msgCommentList { mode: SINGLE fandomInfo { activityId: 1 } }
              })" << QString(header + R"(zepMsgContent { msgSysAckList { whenCreated: 1700000000123
                 msgContentList { type: ACTIVITY mode: 99 activity { activityId: 8589934597 } }
                 msgContentList { type: COMMENT comment { activityId: 1 } } } })");
    // Items are answered in the block they came in and are not gathered into one list.
    QTest::newRow("several blocks with items")
        << R"(zepMsgContent { msgLikeList { mode: FANDOM likeId: 1 fandomInfo { activityId: 10 } } }
              zepMsgContent { msgCommentList { mode: FANDOM commentId: 2 fandomInfo { activityId: 20 } } })"
        << QString(header + R"(zepMsgContent { msgSysAckList { whenCreated: 1700000000123
                 msgContentList { type: LIKE mode: FANDOM like { activityId: 10 likeId: 1 } } } }
               zepMsgContent { msgSysAckList { whenCreated: 1700000000123
                 msgContentList { type: COMMENT mode: FANDOM comment { activityId: 20 commentId: 2 } } } })");
}

void ChatRulesTest::Acknowledgement()
{
    QFETCH(QString, received);
    QFETCH(QString, expected);
    const comproto::ZEPMSG answer = BuildChatAcknowledgement(Received(received), kNow);
    const comproto::ZEPMSG wanted = Envelope(expected);
    // On a mismatch the message printed is the answer in text form, ready to compare with the row.
    QVERIFY2(google::protobuf::util::MessageDifferencer::Equals(answer, wanted), qPrintable(TextOf(answer)));
    // Nothing of an acknowledgement item names the received item's mode fields or errors.
    for (const comproto::ZEPMSGCONTENT& block : answer.zepmsgcontent()) {
        // This check also guards the next line, as QCOMPARE leaves the function before an empty
        // list could be indexed.
        QCOMPARE(block.msgsysacklist_size(), 1);
        for (const comproto::MsgSysAckContent& item : block.msgsysacklist(0).msgcontentlist()) {
            QCOMPARE(item.msgInfo_case(), comproto::MsgSysAckContent::MSGINFO_NOT_SET);
            QCOMPARE(item.errors_size(), 0);
        }
    }
}

// Pairs read as circle id and count. An activity counts when it has fandomInfo and its author is
// not the current user.
void ChatRulesTest::CircleCounts_data()
{
    QTest::addColumn<QString>("received");
    QTest::addColumn<qint64>("current_user");
    QTest::addColumn<QString>("pairs");

    QTest::newRow("activity by another user") << "zepMsgContent { msgActivityList { fandomInfo { groupId: 7 "
                                                 "activityAuthor { id: 2 } } } } zepMsgContent {}"
                                              << Q_INT64_C(1) << "7:1";
    QTest::newRow("own activity")
        << "zepMsgContent { msgActivityList { fandomInfo { groupId: 7 activityAuthor { id: 1 } } } }"
        << Q_INT64_C(1) << "";
    // Each activity gives a pair of its own with count 1; adding them up per circle is left to the
    // caller. The expected text is therefore 7:1 three times, not 7:3.
    QTest::newRow("three activities of one circle")
        << R"(zepMsgContent { msgActivityList { fandomInfo { groupId: 7 activityAuthor { id: 2 } } }
                             msgActivityList { fandomInfo { groupId: 7 activityAuthor { id: 3 } } } }
              zepMsgContent { msgActivityList { fandomInfo { groupId: 7 activityAuthor { id: 2 } } } })"
        << Q_INT64_C(1) << "7:1 7:1 7:1";
    // A missing author reads as id 0. That differs from user 5, so the activity counts, but equals
    // user 0 in the next row, where it is taken for the user's own.
    QTest::newRow("no author counts as user 0")
        << "zepMsgContent { msgActivityList { fandomInfo { groupId: 7 } } }" << Q_INT64_C(5) << "7:1";
    QTest::newRow("no author, user 0")
        << "zepMsgContent { msgActivityList { fandomInfo { groupId: 7 } } }" << Q_INT64_C(0) << "";
    QTest::newRow("friend activity")
        << "zepMsgContent { msgActivityList { friendInfo { activityAuthor { id: 2 } } } }" << Q_INT64_C(1)
        << "";
    QTest::newRow("comments and likes count nothing")
        << R"(zepMsgContent { msgCommentList { fandomInfo { groupId: 7 } commentAuthor { id: 2 } }
                             msgLikeList { fandomInfo { groupId: 7 } likeAuthor { id: 2 } }
                             msgSwitchliveList { fandomInfo { groupId: 7 } } })"
        << Q_INT64_C(1) << "";
    // 4294967303 is 2^32 + 7, so the pair's circle id comes out as 7.
    QTest::newRow("circle id keeps low 32 bits")
        << "zepMsgContent { msgActivityList { fandomInfo { groupId: 4294967303 activityAuthor { id: 2 } } } }"
        << Q_INT64_C(1) << "7:1";
    // The author is 2^32 + 5 and the user is 5. Compared in 32 bits they would be equal, and the
    // activity would wrongly be dropped as the user's own.
    QTest::newRow("authors compared in 64 bits")
        << "zepMsgContent { msgActivityList { fandomInfo { groupId: 7 activityAuthor { id: 4294967301 } } } }"
        << Q_INT64_C(5) << "7:1";
}

void ChatRulesTest::CircleCounts()
{
    QFETCH(QString, received);
    QFETCH(qint64, current_user);
    QFETCH(QString, pairs);
    QStringList actual;
    for (const VLGroupMessagePair& pair : ExtractCircleCounts(Received(received), current_user)) {
        actual << QStringLiteral("%1:%2").arg(pair.group_id).arg(pair.message_count);
    }
    // The pairs are joined in the order they were extracted, so order is checked too, and no pairs
    // at all match the empty string.
    QCOMPARE(actual.join(QLatin1Char(' ')), pairs);
}

// The first number of an expected string is the kind of notice: 0 for a comment, 1 for a like, 2
// for a mention. New notices have id 0 and are unread.
void ChatRulesTest::NoticeExtraction_data()
{
    QTest::addColumn<QString>("received");
    QTest::addColumn<QStringList>("notices");

    // Three different users appear in the item; the notice must come from the comment's author, 3,
    // not from the target, 4, or the activity's author, 9.
    QTest::newRow("comment") << R"(zepMsgContent { msgCommentList {
                                     commentId: 21 timestamp: 1000 commentAuthor { id: 3 } targetAuthor { id: 4 }
                                     commentContent { text { text { content: "写得好" } } }
                                     fandomInfo { groupId: 7 activityId: 70 activityAuthor { id: 9 } } } })"
                             << QStringList{"0 m21 a70 g7 f3 '写得好' @1000 id0 unread"};
    // Missing parts do not suppress the notice: author, time and text fall back to 0, 0 and the
    // empty string.
    QTest::newRow("comment without content") << R"(zepMsgContent { msgCommentList { commentId: 21
                                                  fandomInfo { groupId: 7 activityId: 70 } } })"
                                             << QStringList{"0 m21 a70 g7 f0 '' @0 id0 unread"};
    QTest::newRow("comment content without text")
        << R"(zepMsgContent { msgCommentList { commentId: 21 commentContent { pictureList {} }
              fandomInfo { groupId: 7 activityId: 70 } } })"
        << QStringList{"0 m21 a70 g7 f0 '' @0 id0 unread"};
    QTest::newRow("like") << R"(zepMsgContent { msgLikeList { likeId: 31 timestamp: 2000 likeAuthor { id: 3 }
                                  fandomInfo { groupId: 7 activityId: 70 } } })"
                          << QStringList{"1 m31 a70 g7 f3 '' @2000 id0 unread"};
    // A mention has no id of its own, so the activity id, 70, serves as message id as well.
    QTest::newRow("mention") << R"(zepMsgContent { msgActivityList { referred: true timestamp: 3000
                                     fandomInfo { groupId: 7 activityId: 70 activityAuthor { id: 3 } } } })"
                             << QStringList{"2 m70 a70 g7 f3 '' @3000 id0 unread"};
    // An activity gives a notice only when its referred flag is set; without it the list stays
    // empty.
    QTest::newRow("activity without mention") << R"(zepMsgContent { msgActivityList { timestamp: 3000
                                                  fandomInfo { groupId: 7 activityId: 70 activityAuthor { id: 3 } } } })"
                                              << QStringList{};
    // Extraction is not told who the current user is, so an activity of one's own gives a notice
    // here, although ExtractCircleCounts leaves such activities out.
    QTest::newRow("own activity still mentions") << R"(zepMsgContent { msgActivityList { referred: true
                                                     fandomInfo { groupId: 7 activityId: 70 activityAuthor { id: 1 } } } })"
                                                 << QStringList{"2 m70 a70 g7 f1 '' @0 id0 unread"};
    QTest::newRow("items of other modes give nothing")
        << R"(zepMsgContent { msgActivityList { referred: true friendInfo { activityId: 1 } }
                             msgCommentList { commentId: 2 friendInfo {} }
                             msgLikeList { likeId: 3 }
                             msgTipList { fandomInfo { activityId: 4 } } })"
        << QStringList{};
    // Within a block the mention comes first, then the comment, then the like, although the text
    // lists them the other way round. The second block's comment follows after the whole first
    // block, so there is no sorting by kind across blocks.
    QTest::newRow("order within and across blocks")
        << R"(zepMsgContent { msgLikeList { likeId: 31 fandomInfo { activityId: 1 } }
                             msgCommentList { commentId: 21 fandomInfo { activityId: 1 } }
                             msgActivityList { referred: true fandomInfo { activityId: 1 } } }
              zepMsgContent { msgCommentList { commentId: 22 fandomInfo { activityId: 2 } } })"
        << QStringList{"2 m1 a1 g0 f0 '' @0 id0 unread", "0 m21 a1 g0 f0 '' @0 id0 unread",
                       "1 m31 a1 g0 f0 '' @0 id0 unread", "0 m22 a2 g0 f0 '' @0 id0 unread"};
    // Each id is 2^32 plus a small number, which is what remains: 21, 3, 7 and 70. The comment's
    // id is also kept whole beside the shortened one, so two comments that share their low 32 bits
    // can still be told apart.
    QTest::newRow("ids keep low 32 bits")
        << R"(zepMsgContent { msgCommentList { commentId: 4294967317 commentAuthor { id: 4294967299 }
              fandomInfo { groupId: 4294967303 activityId: 4294967366 } } })"
        << QStringList{"0 m21 w4294967317 a70 g7 f3 '' @0 id0 unread"};
}

void ChatRulesTest::NoticeExtraction()
{
    QFETCH(QString, received);
    QFETCH(QStringList, notices);
    QStringList actual;
    for (const VLNoticeMessage& notice : ExtractNoticeMessages(Received(received))) {
        actual << Describe(notice);
    }
    QCOMPARE(actual, notices);
}

// The same instant is given in two zones to show that only its display changes: 1709265600000 is
// 04:00 in UTC and 12:00 in Shanghai, eight hours ahead.
void ChatRulesTest::NoticeTimesAreInstants_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<qint64>("server_ms");
    QTest::addColumn<QString>("local");

    QTest::newRow("epoch in UTC") << QByteArray("UTC") << Q_INT64_C(0) << "1970-01-01 00:00:00";
    QTest::newRow("epoch in Shanghai")
        << QByteArray("Asia/Shanghai") << Q_INT64_C(0) << "1970-01-01 08:00:00";
    QTest::newRow("morning in UTC") << QByteArray("UTC") << Q_INT64_C(1709265600000) << "2024-03-01 04:00:00";
    QTest::newRow("noon in Shanghai")
        << QByteArray("Asia/Shanghai") << Q_INT64_C(1709265600000) << "2024-03-01 12:00:00";
    // 16:00 UTC on 1 March is already midnight of 2 March in Shanghai, so the date has to change
    // along with the hour.
    QTest::newRow("late evening crosses the date")
        << QByteArray("Asia/Shanghai") << Q_INT64_C(1709308800000) << "2024-03-02 00:00:00";
}

void ChatRulesTest::NoticeTimesAreInstants()
{
    QFETCH(QByteArray, zone);
    QFETCH(qint64, server_ms);
    QFETCH(QString, local);
    // Has to come before the conversions to local time below, which use the zone in force when
    // they run.
    SetTimeZone(zone);

    const QVector<VLNoticeMessage> notices = ExtractNoticeMessages(
        Received(QStringLiteral("zepMsgContent { msgLikeList { likeId: 1 timestamp: %1 fandomInfo {} } }")
                     .arg(server_ms)));
    // Stops the test before notices[0] is read from an empty list.
    QCOMPARE(notices.size(), 1);
    const QDateTime sent = notices[0].send_date;
    // The date is the server's instant, marked as UTC, not shifted.
    QCOMPARE(sent.toMSecsSinceEpoch(), server_ms);
    QCOMPARE(sent.timeSpec(), Qt::UTC);
    // Shown once in local time, as the notice row does.
    QCOMPARE(sent.toTimeSpec(Qt::LocalTime).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), local);
    // Stored as ISO text and read back, it is still the same instant.
    const QDateTime stored = QDateTime::fromString(sent.toString(Qt::ISODateWithMs), Qt::ISODateWithMs);
    // The ISO text of a UTC date ends in Z, so reading it back gives UTC again. Without that mark
    // it would be taken as local time and be eight hours off in the Shanghai rows.
    QCOMPARE(stored.toMSecsSinceEpoch(), server_ms);
    QCOMPARE(stored.toTimeSpec(Qt::LocalTime).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), local);
}

// Follows one HandledChatItems through a first delivery, repeats, near misses and a clear. The
// steps build on each other: the later ones expect exactly the items that the earlier ones left in
// the set.
void ChatRulesTest::HandledItemsAreTakenOnce()
{
    using google::protobuf::util::MessageDifferencer;
    HandledChatItems handled;
    const QString header = QStringLiteral(R"(type: S2C version: "0.3" pri: HIGH receiverId: 9 )");
    const QString mention = QStringLiteral(
        "msgActivityList { mode: FANDOM referred: true timestamp: 4 "
        "fandomInfo { groupId: 7 activityId: 70 activityAuthor { id: 2 } } }");
    const QString comment = QStringLiteral(
        "msgCommentList { mode: FANDOM commentId: 5 commentAuthor { id: 3 } fandomInfo { groupId: 7 "
        "activityId: "
        "70 } commentContent { text { text { content: \"好\" } } } }");
    // The like shares id 5, author 3 and activity 70 with the comment above, so only the kind
    // tells them apart; both must be taken as new.
    const QString like = QStringLiteral(
        "msgLikeList { mode: FANDOM likeId: 5 likeAuthor { id: 3 } fandomInfo { groupId: 7 activityId: 70 } "
        "}");
    // Adds things that TakeNew must not pass on: a creation time, an app id, a system message and
    // a like without fandomInfo.
    const comproto::ZEPMSG envelope =
        Received(header + QStringLiteral("whenCreated: 8 appId: 3 zepMsgContent { ") + mention +
                 QStringLiteral(" msgSysList { type: INFO } } zepMsgContent { ") + comment + like +
                 QStringLiteral(" msgLikeList { friendInfo {} likeId: 6 } }"));

    // The first time, every circle item in its block: what the handler
    // counts and notices is what it would from the envelope itself.
    const comproto::ZEPMSG first = handled.TakeNew(envelope);
    // Type, version, priority and receiver remain, and the items stay in their blocks. The
    // creation time, the app id and everything that is not a circle item are gone.
    const comproto::ZEPMSG wanted =
        Envelope(header + QStringLiteral("zepMsgContent { ") + mention +
                 QStringLiteral(" } zepMsgContent { ") + comment + like + QStringLiteral(" }"));
    QVERIFY2(MessageDifferencer::Equals(first, wanted), qPrintable(TextOf(first)));
    // Filtering must not change what the rules find: both extractions give as many results as on
    // the unfiltered envelope, with the mention, the comment and the like making three notices.
    QCOMPARE(ExtractCircleCounts(first, 1).size(), ExtractCircleCounts(envelope, 1).size());
    QCOMPARE(ExtractNoticeMessages(first).size(), ExtractNoticeMessages(envelope).size());
    QCOMPARE(ExtractNoticeMessages(first).size(), 3);

    // Sent again, as a whole or its items in another envelope: nothing new.
    const comproto::ZEPMSG again = handled.TakeNew(envelope);
    // Both blocks remain, now empty, and the header is still filled in, so a repeat yields a valid
    // message with nothing in it.
    QVERIFY2(MessageDifferencer::Equals(
                 again, Envelope(header + QStringLiteral("zepMsgContent {} zepMsgContent {}"))),
             qPrintable(TextOf(again)));
    // The items are recognised by themselves: neither the envelope around them nor their order,
    // here like before comment, makes them new.
    QCOMPARE(ItemCount(handled.TakeNew(
                 Received(QStringLiteral("zepMsgContent { ") + like + comment + QStringLiteral(" }")))),
             0);

    // An item that differs in its kind, activity, id or author is another
    // one, also where its id shares its low 32 bits with one handled.
    const comproto::ZEPMSG others = handled.TakeNew(Received(QStringLiteral(R"(zepMsgContent {
        msgActivityList { fandomInfo { activityId: 71 activityAuthor { id: 2 } } }
        msgActivityList { fandomInfo { activityId: 70 activityAuthor { id: 4 } } }
        msgCommentList { commentId: 5 commentAuthor { id: 3 } fandomInfo { activityId: 71 } }
        msgCommentList { commentId: 6 commentAuthor { id: 3 } fandomInfo { activityId: 70 } }
        msgCommentList { commentId: 5 commentAuthor { id: 4 } fandomInfo { activityId: 70 } }
        msgLikeList { likeId: 5 likeAuthor { id: 4 } fandomInfo { activityId: 70 } }
        msgLikeList { likeId: 6 likeAuthor { id: 3 } fandomInfo { activityId: 70 } }
        msgCommentList { commentId: 4294967301 commentAuthor { id: 3 } fandomInfo { activityId: 70 } }
        msgLikeList { likeId: 4294967301 likeAuthor { id: 3 } fandomInfo { activityId: 70 } } })")));
    // All nine must be taken. The last two have id 2^32 + 5, which would pass for the handled id 5
    // if only the low 32 bits were compared.
    QCOMPARE(ItemCount(others), 9);

    // A new login forgets them.
    handled.Clear();
    // Three and not four: the like without fandomInfo does not come through on a fresh set either.
    QCOMPARE(ItemCount(handled.TakeNew(envelope)), 3);
}

// With room for three items, a fourth pushes out the one taken first, which then counts as new
// again.
void ChatRulesTest::HandledItemsAreBounded()
{
    const auto activity = [](int id) {
        return Received(
            QStringLiteral("zepMsgContent { msgActivityList { fandomInfo { groupId: 7 activityId: %1 } } }")
                .arg(id));
    };
    HandledChatItems handled(3);
    // Each id is new when it comes, so each is taken; afterwards the set holds 2, 3 and 4.
    for (int id = 1; id <= 4; ++id)
        QCOMPARE(ItemCount(handled.TakeNew(activity(id))), 1);
    QCOMPARE(handled.size(), 3);
    // The newest are known; the oldest was forgotten and is taken again.
    QCOMPARE(ItemCount(handled.TakeNew(activity(4))), 0);
    // Asking for a known item does not renew it. 2 is found here, yet it is still the oldest and
    // is the one that makes room for 1 in the next step.
    QCOMPARE(ItemCount(handled.TakeNew(activity(2))), 0);
    QCOMPARE(ItemCount(handled.TakeNew(activity(1))), 1);
    QCOMPARE(handled.size(), 3);
    // The set held 3, 4 and 1 by now, so 2 is taken once more.
    QCOMPARE(ItemCount(handled.TakeNew(activity(2))), 1);
}

void ChatRulesTest::HandledItemsSpreadOverBuckets()
{
    // Items whose own id equals their activity's, or that swap two ids,
    // must not all share one hash: the set is looked up for every item.
    QSet<uint> hashes;
    // Makes 512 different keys, 256 with equal second and third fields and 256 with equal third
    // and fourth. A hash that merely XORed the fields would cancel each equal pair and give all
    // keys of a group the same value.
    for (qint64 id = 1; id <= 256; ++id) {
        hashes.insert(qHash(HandledChatItems::Key{comproto::COMMENT, id, id, 5}));
        hashes.insert(qHash(HandledChatItems::Key{comproto::LIKE, 5, id, id}));
    }
    // Asks for more than 500 different hashes out of 512, which leaves room for a few chance
    // collisions.
    QVERIFY2(hashes.size() > 500, qPrintable(QString::number(hashes.size())));
    // A hash that just added the fields up would give both keys the same value, since 1 + 2 equals
    // 2 + 1; the position of an id has to matter.
    QVERIFY(qHash(HandledChatItems::Key{comproto::COMMENT, 1, 2, 3}) !=
            qHash(HandledChatItems::Key{comproto::COMMENT, 2, 1, 3}));
}
