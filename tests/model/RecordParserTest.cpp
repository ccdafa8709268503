/*
 * Builds the model's records from JSON text and compares their fields with literals, with weight
 * on missing, mistyped and out-of-range values. The json::Read functions are checked alone first,
 * then whole records such as VLActivity and VLOrgMember. The way is mostly the same: text is
 * parsed by QJsonDocument, reduced to an object and passed to a constructor. Text that does not
 * parse becomes an empty object, so a slip in a test literal appears as default values and not as
 * a parse error. The time zone set in initTestCase is shared by the whole process, and the event
 * time rows depend on it.
 */
#include "RecordParserTest.h"

#include "model/JsonRead.h"
#include "model/QiniuUploadParameter.h"
#include "model/VLActivity.h"
#include "model/VLAtMemberInfo.h"
#include "model/VLComment.h"
#include "model/VLFavo.h"
#include "model/VLFavoGroupDetail.h"
#include "model/VLGroupEvent.h"
#include "model/VLGroupInfo.h"
#include "model/VLOrgMember.h"
#include "model/VLOrganization.h"
#include "model/VLPage.h"
#include "model/VLReport.h"

#include <QJsonDocument>
#include <QTest>

#include <time.h>
#include <functional>

namespace {

// Gives an empty object when the text does not parse or its top level is not an object. The bytes
// are read as UTF-8, which lets the literals hold Chinese text directly.
QJsonObject Obj(const char* text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text), &error);
    return document.object();
}

}  // namespace

// Qt Test calls this once, before the first test slot, so the zone is in place before any time is
// converted.
void RecordParserTest::initTestCase()
{
    // Event times are converted to local time: pin the zone to UTC+8.
    qputenv("TZ", "Asia/Shanghai");
    // The C library may hold on to a zone it read earlier; this call makes it read TZ again.
    tzset();
}

// Each row passes one value to all four readers. A reader that meets another type gives its
// default and does not convert: the text "12" reads as 0, and the number 42 reads as an empty
// string.
void RecordParserTest::Readers_data()
{
    QTest::addColumn<QByteArray>("body");  // {"v": <value>}, or no "v" at all
    QTest::addColumn<int>("as_int");
    QTest::addColumn<qint64>("as_int64");
    QTest::addColumn<bool>("as_bool");
    QTest::addColumn<QString>("as_string");

    QTest::newRow("missing") << QByteArray("{}") << 0 << qint64(0) << false << QString();
    QTest::newRow("null") << QByteArray(R"({"v": null})") << 0 << qint64(0) << false << QString();
    QTest::newRow("small") << QByteArray(R"({"v": 42})") << 42 << qint64(42) << false << QString();
    QTest::newRow("negative") << QByteArray(R"({"v": -7})") << -7 << qint64(-7) << false << QString();
    QTest::newRow("int max") << QByteArray(R"({"v": 2147483647})") << 2147483647 << qint64(2147483647)
                             << false << QString();
    // 3000000000 is above the 32-bit limit of 2147483647. The int reader must give 0 and not a
    // wrapped negative number, while the 64-bit reader keeps the value.
    QTest::newRow("beyond 32 bits") << QByteArray(R"({"v": 3000000000})") << 0 << qint64(3000000000LL)
                                    << false << QString();
    // This is 2^53 + 1, the first whole number a double cannot hold. Reading it by way of a double
    // would give 9007199254740992.
    QTest::newRow("beyond 2^53") << QByteArray(R"({"v": 9007199254740993})") << 0
                                 << qint64(9007199254740993LL) << false << QString();
    QTest::newRow("beyond 64 bits") << QByteArray(R"({"v": 1e30})") << 0 << qint64(0) << false << QString();
    // A fraction is neither cut nor rounded: 1.5 gives 0, not 1 or 2.
    QTest::newRow("fraction") << QByteArray(R"({"v": 1.5})") << 0 << qint64(0) << false << QString();
    QTest::newRow("number as text") << QByteArray(R"({"v": "12"})") << 0 << qint64(0) << false
                                    << QStringLiteral("12");
    QTest::newRow("bool") << QByteArray(R"({"v": true})") << 0 << qint64(0) << true << QString();
    QTest::newRow("array") << QByteArray(R"({"v": [1]})") << 0 << qint64(0) << false << QString();
    QTest::newRow("object") << QByteArray(R"({"v": {"id": 1}})") << 0 << qint64(0) << false << QString();
    QTest::newRow("chinese") << QByteArray(R"({"v": "圈子"})") << 0 << qint64(0) << false
                             << QString::fromUtf8("圈子");
}

void RecordParserTest::Readers()
{
    QFETCH(QByteArray, body);
    // With no "v" in the body, value() returns an undefined value, which is not the same as JSON
    // null. The first two rows cover both.
    const QJsonValue value = QJsonDocument::fromJson(body).object().value(QLatin1String("v"));
    // QTEST takes the expected value from the named column itself, so the four result columns need
    // no QFETCH.
    QTEST(json::ReadInt(value), "as_int");
    QTEST(json::ReadInt64(value), "as_int64");
    QTEST(json::ReadBool(value), "as_bool");
    QTEST(json::ReadString(value), "as_string");
}

// The first four rows all end as an empty object, since QJsonDocument gives no object for broken
// text or for an array. The remaining rows are valid objects whose values have the wrong type at
// different depths.
void RecordParserTest::HostileBodiesGiveDefaults_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("not json") << QByteArray("<html>502 Bad Gateway</html>");
    QTest::newRow("empty body") << QByteArray();
    QTest::newRow("array") << QByteArray("[1,2,3]");
    QTest::newRow("truncated") << QByteArray(R"({"id": 5, "author": {"id": )");
    // One body serves all the record types below, so it mixes the keys of activities, favourites,
    // pages and events, each with a value of a type its record does not expect.
    QTest::newRow("every key mistyped")
        << QByteArray(R"({"id": "x", "name": 5, "type": 7, "author": 3, "user": "u", "organization": "o",
                         "images": {"a": 1}, "files": "f", "audios": 9, "video": [1], "survey": "s",
                         "meeting": true, "inner_link": 1, "share": [], "entity": 2, "owner": "me",
                         "create_at": 20240101, "results": {"x": 1}, "count": "25", "show_images_qc": "a",
                         "begin_at": 1, "register_info": {}, "folded": "yes", "liked": 1e40})");
    // Here the lists are real arrays but most of their elements are not what the records expect,
    // so the checks reach the code that reads each element.
    QTest::newRow("wrong element types")
        << QByteArray(R"({"type": "default", "images": [1, "a", null, []], "results": [1, "a"],
                         "show_images_qc": [1, {}, "ok"], "files": [[]]})");
    QTest::newRow("share of garbage") << QByteArray(R"({"type": "share", "share": {"activity": 12}})");
}

// Builds every record type from the same object. The expectations name no row, so they must hold
// for all of them: ids and counts are 0, texts are empty, and dates are null.
void RecordParserTest::HostileBodiesGiveDefaults()
{
    QFETCH(QByteArray, body);
    const QJsonObject json = QJsonDocument::fromJson(body).object();

    const VLOrganization organization(json);
    QCOMPARE(organization.id, 0);
    QVERIFY(organization.create_at.isNull());
    const VLOrgMember member(json);
    QCOMPARE(member.user, 0);
    QCOMPARE(member.organization, 0);
    const VLActivity activity(json);
    QCOMPARE(activity.author.id, 0);
    QCOMPARE(activity.video.size, qint64(0));
    // The mistyped row sends 1e40, a valid JSON number far outside the range of int, which has to
    // end as 0.
    QCOMPARE(activity.liked, 0);
    // The number of images is left open on purpose of the check: a bad element may be dropped or
    // become an image without a url, but it must not carry a url.
    for (const VLImage& image : activity.images)
        QVERIFY(image.url.isEmpty());
    const VLFavo favo(json);
    QCOMPARE(favo.entity.id, 0);
    QVERIFY(!favo.folded);
    // "ok" is the only proper text inside a list in these rows. The mistyped row sends the bare
    // text "a" in place of the list, and it must not turn up as an image.
    const VLFavoGroup group(json);
    for (const QString& image : group.show_images_qc)
        QVERIFY(image.isEmpty() || image == QLatin1String("ok"));
    const VLFavoGroupDetail detail(json);
    QCOMPARE(detail.owner.id, 0);
    const VLGroupEvent event(json);
    QVERIFY(event.begin_at.isNull());
    QVERIFY(event.register_info.isEmpty());
    const VLActivityPage page(json);
    // One row sends the count as the text "25", which is not converted to a number.
    QCOMPARE(page.count, 0);
    for (const VLActivity& element : page.results)
        QCOMPARE(element.id, 0);
    const VLCommentPage comments(json);
    QCOMPARE(comments.count, 0);
    QCOMPARE(VLGroupInfo(json).owner, 0);
    QCOMPARE(VLAtMemberInfo(json).member, 0);
    QCOMPARE(VLComment(json).author.id, 0);
    QVERIFY(ParseQiniuUploadParameter(json).uptoken.isEmpty());
}

// A date that cannot be read ("not a date") and one that is missing (meeting_allow) both end as a
// null date, so code that uses these fields has to check for null.
void RecordParserTest::OrganizationFields()
{
    const VLOrganization o(Obj(R"({"id": 7, "name": "数学学院", "name_abbr": "数院", "max_num": 500,
        "create_at": "2019-03-04", "expire_at": "not a date", "portrait_qc": "https://img/p.png",
        "main_group_id": 70, "number_of_users": 12, "number_of_groups": 3, "name_abbr_en": "math"})"));
    QCOMPARE(o.id, 7);
    QCOMPARE(o.name, QString::fromUtf8("数学学院"));
    QCOMPARE(o.name_abbr, QString::fromUtf8("数院"));
    QCOMPARE(o.max_num, 500);
    QCOMPARE(o.create_at, QDate(2019, 3, 4));
    QVERIFY(o.expire_at.isNull());
    QVERIFY(o.meeting_allow.isNull());
    QCOMPARE(o.portrait_qc, QStringLiteral("https://img/p.png"));
    QCOMPARE(o.main_group_id, 70);
    QCOMPARE(o.number_of_users, 12);
    QCOMPARE(o.number_of_groups, 3);
    QCOMPARE(o.name_abbr_en, QStringLiteral("math"));
}

// The organisation may come as a bare number or as an object with an id, and both give 12. A
// number in quotes is not accepted. 4294967297 is 2^32 + 1, so cutting it to 32 bits would give a
// plausible but wrong 1 instead of 0.
void RecordParserTest::MemberOrganization_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("organization");
    QTest::newRow("number") << QByteArray(R"({"organization": 12})") << 12;
    QTest::newRow("object") << QByteArray(R"({"organization": {"id": 12, "name": "x"}})") << 12;
    QTest::newRow("text") << QByteArray(R"({"organization": "12"})") << 0;
    QTest::newRow("missing") << QByteArray("{}") << 0;
    QTest::newRow("beyond 32 bits") << QByteArray(R"({"organization": 4294967297})") << 0;
}

void RecordParserTest::MemberOrganization()
{
    QFETCH(QByteArray, body);
    QTEST(VLOrgMember(QJsonDocument::fromJson(body).object()).organization, "organization");
}

void RecordParserTest::MemberDefaults()
{
    // The JSON constructor reads "type" (0 when missing); the others keep 3.
    QCOMPARE(VLOrgMember().type, 3);
    QCOMPARE(VLOrgMember(QJsonObject()).type, 0);
    // All three arguments are strings, so swapping phone and name would still compile; the checks
    // below fix their order.
    const VLOrgMember imported(QStringLiteral("13800000000"), QString::fromUtf8("张三"), QStringLiteral("p"));
    QCOMPARE(imported.type, 3);
    QCOMPARE(imported.phone, QStringLiteral("13800000000"));
    QCOMPARE(imported.name, QString::fromUtf8("张三"));
    QCOMPARE(imported.portrait_qc, QStringLiteral("p"));
    QCOMPARE(imported.id, 0);

    // The membership's own id is 3 and the user's is 99. The portrait and phone are taken from the
    // nested user object, while name, department and title stand beside it.
    const VLOrgMember m(Obj(R"({"id": 3, "type": 1, "name": "n", "department": "d", "title": "t",
        "user": {"id": 99, "portrait_qc": "pq", "phone": "138"}})"));
    QCOMPARE(m.id, 3);
    QCOMPARE(m.user, 99);
    QCOMPARE(m.portrait_qc, QStringLiteral("pq"));
    QCOMPARE(m.phone, QStringLiteral("138"));
    QCOMPARE(m.type, 1);
    QCOMPARE(m.department, QStringLiteral("d"));
    QCOMPARE(m.title, QStringLiteral("t"));
}

// The text in "type" selects the number and which list is filled. "default" is split by its
// content: with no images it gives 0, with at least one it gives 1.
void RecordParserTest::ActivityKinds_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("images");
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("audios");
    QTest::addColumn<QString>("words");

    QTest::newRow("default without images")
        << QByteArray(R"({"type": "default", "images": [], "words": "w"})") << 0 << 0 << 0 << 0 << "w";
    QTest::newRow("default, images missing")
        << QByteArray(R"({"type": "default"})") << 0 << 0 << 0 << 0 << "";
    QTest::newRow("default with images")
        << QByteArray(R"({"type": "default", "images": [{"url": "a", "sequence": 1}, {"url": "b"}]})") << 1
        << 2 << 0 << 0 << "";
    QTest::newRow("file") << QByteArray(R"({"type": "file", "files": [{"name": "a.pdf"}]})") << 2 << 0 << 1
                          << 0 << "";
    QTest::newRow("audio") << QByteArray(R"({"type": "audio", "audios": [{}, {}, {}]})") << 3 << 0 << 0 << 3
                           << "";
    QTest::newRow("video") << QByteArray(R"({"type": "video", "video": {"url": "v"}})") << 4 << 0 << 0 << 0
                           << "";
    QTest::newRow("survey") << QByteArray(R"({"type": "survey"})") << 5 << 0 << 0 << 0 << "";
    QTest::newRow("meeting") << QByteArray(R"({"type": "meeting"})") << 6 << 0 << 0 << 0 << "";
    QTest::newRow("vote") << QByteArray(R"({"type": "vote"})") << 7 << 0 << 0 << 0 << "";
    QTest::newRow("red packet") << QByteArray(R"({"type": "red_packet"})") << 8 << 0 << 0 << 0 << "";
    QTest::newRow("inner link") << QByteArray(R"({"type": "inner_link"})") << 9 << 0 << 0 << 0 << "";
    // In this row and the next two the type is unknown, missing or not a text. Each gives 0 and
    // leaves images empty although the body has one, so images are not read without a known type.
    QTest::newRow("unknown type") << QByteArray(R"({"type": "hologram", "images": [{}]})") << 0 << 0 << 0 << 0
                                  << "";
    QTest::newRow("no type") << QByteArray(R"({"images": [{}]})") << 0 << 0 << 0 << 0 << "";
    QTest::newRow("type not a text") << QByteArray(R"({"type": 1, "images": [{}]})") << 0 << 0 << 0 << 0
                                     << "";
    // A share takes the kind and the images of the activity inside it. The words are joined as
    // sharer's words, " // ", original words.
    QTest::newRow("share of two images") << QByteArray(R"({"type": "share", "words": "看这个", "images": [],
                         "share": {"activity": {"type": "default", "words": "原文", "images": [{}, {}]}}})")
                                         << 1 << 2 << 0 << 0 << QString::fromUtf8("看这个 // 原文");
    QTest::newRow("share of a file") << QByteArray(R"({"type": "share", "words": "a",
                         "share": {"activity": {"type": "file", "words": "b", "files": [{}]}}})")
                                     << 2 << 0 << 1 << 0 << "a // b";
    // A shared vote becomes 10 and not 7, unlike shared images or files, which keep the kind of
    // the original (1 and 2).
    QTest::newRow("share of a vote")
        << QByteArray(
               R"({"type": "share", "words": "a", "share": {"activity": {"type": "vote", "words": "b"}}})")
        << 10 << 0 << 0 << 0 << "a // b";
    // The separator is added even when there is nothing to quote, so the words end in " // ".
    QTest::newRow("share without activity")
        << QByteArray(R"({"type": "share", "words": "a"})") << 10 << 0 << 0 << 0 << "a // ";
}

void RecordParserTest::ActivityKinds()
{
    QFETCH(QByteArray, body);
    const VLActivity activity(QJsonDocument::fromJson(body).object());
    QTEST(activity.type, "type");
    QTEST(activity.images.size(), "images");
    QTEST(activity.files.size(), "files");
    QTEST(activity.audios.size(), "audios");
    QTEST(activity.words, "words");
}

void RecordParserTest::ActivityDefaults()
{
    // Number and bool members hold no defined value unless something initialises them, so the
    // check goes down into the nested survey, link and meeting of an activity built without JSON.
    const VLActivity fresh;
    QCOMPARE(fresh.author.id, 0);
    QCOMPARE(fresh.survey.type, 0);
    QCOMPARE(fresh.survey.id, 0);
    QVERIFY(!fresh.survey.accept_tip);
    QCOMPARE(fresh.inner_link.type, 0);
    QCOMPARE(fresh.inner_link.target.id, 0);
    QCOMPARE(fresh.meeting.group, 0);
    QVERIFY(!fresh.at_all);

    // A shared activity keeps the sharer's author, id and counters.
    const VLActivity shared(Obj(R"({"id": 5, "group": 6, "author": {"id": 8, "name": "sharer"}, "likes": 2,
        "comments": 3, "liked": 4, "group_name": "g", "timestamp": "t", "type": "share", "words": "",
        "share": {"activity": {"id": 50, "author": {"id": 80}, "likes": 20, "type": "video", "words": "v",
                               "video": {"url": "u", "time_len": 12, "size": 100}}}})"));
    QCOMPARE(shared.id, 5);
    QCOMPARE(shared.group, 6);
    QCOMPARE(shared.author.id, 8);
    QCOMPARE(shared.author.name, QStringLiteral("sharer"));
    QCOMPARE(shared.likes, 2);
    QCOMPARE(shared.comments, 3);
    QCOMPARE(shared.liked, 4);
    // Only the kind and the media come from the inner activity. Its id 50, author 80 and 20 likes
    // differ from the outer 5, 8 and 2, so a value copied from the wrong level would show. The
    // cast gives QCOMPARE two operands of the same type.
    QCOMPARE(shared.type, int(VLActivity::kVideo));
    QCOMPARE(shared.video.url, QStringLiteral("u"));
    QCOMPARE(shared.video.time_len, 12);
    // The sharer wrote nothing, yet the separator stays, so the text begins with a space.
    QCOMPARE(shared.words, QStringLiteral(" // v"));
}

// 3221225472 is 3 x 2^30 and does not fit in 32 bits, so sizes and file ids need 64. Quoted
// numbers and fractions give 0, as with the plain readers.
void RecordParserTest::FileAndMediaSizes_data()
{
    QTest::addColumn<QByteArray>("size");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("small") << QByteArray("1024") << qint64(1024);
    QTest::newRow("int max") << QByteArray("2147483647") << qint64(2147483647);
    QTest::newRow("3 GB") << QByteArray("3221225472") << qint64(3221225472LL);
    QTest::newRow("text") << QByteArray("\"3221225472\"") << qint64(0);
    QTest::newRow("fraction") << QByteArray("10.5") << qint64(0);
}

void RecordParserTest::FileAndMediaSizes()
{
    QFETCH(QByteArray, size);
    QFETCH(qint64, expected);
    // The column holds raw JSON that is pasted in without quotes, so a row can supply a number or,
    // with its own quotes, a text. The same value serves as the file's id, the file's size and the
    // video's size.
    const QByteArray body = "{\"type\": \"file\", \"files\": [{\"id\": " + size + ", \"size\": " + size +
                            "}], \"video\": {\"size\": " + size + "}}";
    const QJsonObject json = QJsonDocument::fromJson(body).object();
    const VLActivity activity(json);
    QCOMPARE(activity.files.size(), 1);
    QCOMPARE(activity.files.first().size, expected);
    QCOMPARE(activity.files.first().id, expected);
    // The video is built straight from its own object, so this check does not depend on what an
    // activity of type "file" does with a video.
    QCOMPARE(VLMultimedia(json.value(QLatin1String("video")).toObject()).size, expected);
}

void RecordParserTest::MeetingIdIsText()
{
    // The id is text only: the number 123 gives an empty id and is not turned into "123".
    QVERIFY(VLMeeting(Obj(R"({"id": 123})")).id.isEmpty());
    const VLMeeting meeting(Obj(R"({"id": "m-123", "name": "周会", "end_time": "e", "create_time": "c"})"));
    QCOMPARE(meeting.id, QStringLiteral("m-123"));
    QCOMPARE(meeting.name, QString::fromUtf8("周会"));
    QCOMPARE(meeting.end_time, QStringLiteral("e"));
    QCOMPARE(meeting.create_time, QStringLiteral("c"));
}

// The presence of bucket_domain decides, not its content: an empty bucket_domain still wins over
// "d". The domain key counts only when bucket_domain is absent.
void RecordParserTest::UploadTicketDomain_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("domain");
    QTest::newRow("both") << QByteArray(R"({"bucket_domain": "bd", "domain": "d"})") << "bd";
    QTest::newRow("bucket_domain empty") << QByteArray(R"({"bucket_domain": "", "domain": "d"})") << "";
    QTest::newRow("domain only") << QByteArray(R"({"domain": "d"})") << "d";
    QTest::newRow("neither") << QByteArray("{}") << "";
}

void RecordParserTest::UploadTicketDomain()
{
    QFETCH(QByteArray, body);
    QJsonObject json = QJsonDocument::fromJson(body).object();
    // These three are the same in every row, which shows that the choice of domain does not
    // disturb the other fields.
    json.insert(QStringLiteral("bucket"), QStringLiteral("b"));
    json.insert(QStringLiteral("key"), QStringLiteral("k"));
    json.insert(QStringLiteral("uptoken"), QStringLiteral("t"));
    const QiniuUploadParameter ticket = ParseQiniuUploadParameter(json);
    QTEST(ticket.domain, "domain");
    QCOMPARE(ticket.bucket, QStringLiteral("b"));
    QCOMPARE(ticket.key, QStringLiteral("k"));
    QCOMPARE(ticket.uptoken, QStringLiteral("t"));
}

void RecordParserTest::ReportActivityInfo()
{
    const VLReport fresh;
    // These four flags start as true, so a report created without any settings has them switched
    // on.
    QVERIFY(fresh.allowPreview && fresh.withVoice && fresh.accept_tip && fresh.allowBullet);
    QCOMPARE(fresh.status, 0);

    // SetActivityInfo works on a report that is already filled in. It sets the ids and the stream
    // address and must leave the text and the file's name alone, so both get a value before the
    // call.
    VLReport report;
    report.text = QStringLiteral("kept");
    report.file.name = QStringLiteral("slides.pdf");
    report.SetActivityInfo(Obj(R"({"id": 5000000000, "audio_stream_address": "rtmp://push/x",
                                    "survey": {"id": 4000000000, "file": 3000000000}})"));
    // All three ids are above the 32-bit limit. The survey's "file" number goes to file.id, next
    // to the name set earlier.
    QCOMPARE(report.id, qint64(5000000000LL));
    QCOMPARE(report.survey_id, qint64(4000000000LL));
    QCOMPARE(report.file.id, qint64(3000000000LL));
    QCOMPARE(report.audio_stream_address, QStringLiteral("rtmp://push/x"));
    QCOMPARE(report.text, QStringLiteral("kept"));
    QCOMPARE(report.file.name, QStringLiteral("slides.pdf"));
}

// The entity is read only when the type is "group"; with "user" its id stays 0 although the body
// has 4. A bare organisation number gives 0 here, whereas VLOrgMember accepts that form.
void RecordParserTest::FavoEntity_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("circle_id");
    QTest::addColumn<int>("organization");
    QTest::newRow("group") << QByteArray(
                                  R"({"type": "group", "entity": {"id": 4, "organization": {"id": 9}}})")
                           << 4 << 9;
    QTest::newRow("not a group") << QByteArray(R"({"type": "user", "entity": {"id": 4}})") << 0 << 0;
    QTest::newRow("bare organisation number")
        << QByteArray(R"({"type": "group", "entity": {"id": 4, "organization": 9}})") << 4 << 0;
}

void RecordParserTest::FavoEntity()
{
    QFETCH(QByteArray, body);
    const VLFavo favo(QJsonDocument::fromJson(body).object());
    QTEST(favo.entity.id, "circle_id");
    QTEST(favo.entity.organization, "organization");
}

void RecordParserTest::FavoSetGroupDetail()
{
    // In the entity the owner is a plain number, while in the detail below it is an object.
    // SetGroupDetail has to reduce that object to its id, 33.
    VLFavo favo(Obj(R"({"id": 1, "type": "group", "entity": {"id": 4, "name": "old", "owner": 2,
        "show_images_qc": ["a", "b", "c"]}})"));
    QCOMPARE(favo.entity.show_images_qc, QStringList({"a", "b", "c"}));
    const VLFavoGroupDetail detail(Obj(R"({"id": 99, "name": "new", "description": "d", "type": "t",
        "join_mode": 2, "mode": 1, "activity_shareable": true, "background_qc": "bg", "portrait_qc": "pq",
        "organization": {"id": 17}, "owner": {"id": 33, "nickname": "o"}})"));
    QCOMPARE(detail.owner.nickname, QStringLiteral("o"));
    favo.SetGroupDetail(detail);
    // The favourite keeps its entity id 4 although the detail carries 99. It also keeps its three
    // images, which this detail does not supply; the other fields checked below take the detail's
    // values.
    QCOMPARE(favo.entity.id, 4);
    QCOMPARE(favo.entity.show_images_qc, QStringList({"a", "b", "c"}));
    QCOMPARE(favo.entity.name, QStringLiteral("new"));
    QCOMPARE(favo.entity.organization, 17);
    QCOMPARE(favo.entity.owner, 33);
    QCOMPARE(favo.entity.join_mode, 2);
    QCOMPARE(favo.entity.mode, 1);
    QVERIFY(favo.entity.activity_shareable);
    QCOMPARE(favo.entity.background_qc, QStringLiteral("bg"));
    QCOMPARE(favo.entity.portrait_qc, QStringLiteral("pq"));
}

// Only whole seconds followed by Z are accepted; a fraction, a missing Z or an offset gives a null
// time. The expected values are local times in the zone set by initTestCase: 08:00 UTC is 16:00,
// and 20:30:15 UTC is 04:30:15 on the next day.
void RecordParserTest::GroupEventTimes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");
    QTest::newRow("utc morning") << "2023-05-06T08:00:00Z" << QDateTime(QDate(2023, 5, 6), QTime(16, 0));
    QTest::newRow("crosses midnight")
        << "2023-05-06T20:30:15Z" << QDateTime(QDate(2023, 5, 7), QTime(4, 30, 15));
    QTest::newRow("fractional seconds") << "2023-05-06T08:00:00.123Z" << QDateTime();
    QTest::newRow("without Z") << "2023-05-06T08:00:00" << QDateTime();
    QTest::newRow("with offset") << "2023-05-06T08:00:00+08:00" << QDateTime();
    QTest::newRow("empty") << "" << QDateTime();
}

void RecordParserTest::GroupEventTimes()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    QJsonObject json;
    json.insert(QStringLiteral("begin_at"), text);
    json.insert(QStringLiteral("kqgroup"), 12);
    json.insert(QStringLiteral("invoice"), QJsonArray{1, 2});
    const VLGroupEvent event(json);
    // Comparing null with null first settles the rejected texts. The conversion below then brings
    // a valid time to local time, the form in which the column states it.
    QCOMPARE(event.begin_at.isNull(), expected.isNull());
    if (!expected.isNull())
        QCOMPARE(event.begin_at.toLocalTime(), expected);
    // The group is filled from the key "kqgroup", so renaming the key to match the member would
    // lose the value.
    QCOMPARE(event.group, 12);
    QCOMPARE(event.invoice.size(), 2);
}

// The last column is the count divided by ten and rounded up: 25 gives 3, 30 gives 3 and 0 gives
// 0. For 2147483647 the answer is 214748365, and adding 9 in 32 bits before dividing would
// overflow on the way there.
void RecordParserTest::Pages_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("results");
    QTest::addColumn<QString>("next");
    QTest::addColumn<int>("comment_pages");
    // The count is taken from the body and not from the length of the list: it is 25 here although
    // there are no results.
    QTest::newRow("no results") << QByteArray(R"({"count": 25, "next": "n"})") << 25 << 0 << "n" << 3;
    QTest::newRow("two results") << QByteArray(
                                        R"({"count": 2, "next": null, "results": [{"id": 1}, {"id": 2}]})")
                                 << 2 << 2 << "" << 1;
    QTest::newRow("exact pages") << QByteArray(R"({"count": 30})") << 30 << 0 << "" << 3;
    QTest::newRow("empty list") << QByteArray(R"({"count": 0, "results": []})") << 0 << 0 << "" << 0;
    QTest::newRow("huge count") << QByteArray(R"({"count": 2147483647})") << 2147483647 << 0 << ""
                                << 214748365;
}

void RecordParserTest::Pages()
{
    QFETCH(QByteArray, body);
    const QJsonObject json = QJsonDocument::fromJson(body).object();
    // Both page types read the same body, so they have to agree on the number of results.
    const VLActivityPage activities(json);
    const VLCommentPage comments(json);
    QTEST(activities.count, "count");
    QTEST(activities.results.size(), "results");
    QTEST(activities.next, "next");
    QTEST(comments.results.size(), "results");
    QTEST(CommentPageCount(comments.count), "comment_pages");
    // The only row with results lists the ids 1 and 2, so this shows that the elements were read
    // in order.
    if (!activities.results.isEmpty())
        QCOMPARE(activities.results.last().id, 2);
}

void RecordParserTest::CommentFromJson()
{
    // The body also sends activity 77, at_all and at_list, so the defaults checked further down
    // prove that these keys are ignored and not merely absent. The text with "&" must come through
    // unescaped.
    const VLComment comment(Obj(R"({"id": 4, "author": {"id": 2, "alias": "al"}, "target": 3,
        "target_author_id": 9, "target_name": "tn", "target_alias": "ta", "comment": "好 & 对",
        "timestamp": "ts", "activity": 77, "at_all": true, "at_list": [1]})"));
    QCOMPARE(comment.id, 4);
    QCOMPARE(comment.author.alias, QStringLiteral("al"));
    QCOMPARE(comment.target, 3);
    QCOMPARE(comment.target_author_id, 9);
    QCOMPARE(comment.target_name, QStringLiteral("tn"));
    QCOMPARE(comment.target_alias, QStringLiteral("ta"));
    QCOMPARE(comment.comment, QString::fromUtf8("好 & 对"));
    QCOMPARE(comment.timestamp, QStringLiteral("ts"));
    // Posting-only fields are never read from a reply.
    QCOMPARE(comment.activity, 0);
    QVERIFY(comment.at_list.isEmpty());
    QVERIFY(!comment.at_all);

    const VLAtMemberInfo info(Obj(R"({"member": 12, "portrait_qc": "p", "alias": "a"})"));
    QCOMPARE(info.member, 12);
    QCOMPARE(info.portrait_qc, QStringLiteral("p"));
    QCOMPARE(info.alias, QStringLiteral("a"));
    // The owner arrives as an object and is reduced to its id, 8.
    const VLGroupInfo group(Obj(R"({"id": 1, "name": "n", "description": "d", "portrait_qc": "p",
                                    "owner": {"id": 8}})"));
    QCOMPARE(group.owner, 8);
    QCOMPARE(group.description, QStringLiteral("d"));
}
