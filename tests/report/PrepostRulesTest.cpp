/*
 * Checks the rules behind pre-posted reports as plain calls, with no platform, manager or files.
 * The first two tests are table driven: a _data function fills the rows and its partner runs once
 * for each. They settle which checksums are accepted, how a page's address is formed and whether
 * it may be fetched. The last two read list entries from JSON, and one goes on to join an entry
 * with its activity into a report.
 */
#include "PrepostRulesTest.h"

#include "model/VLActivity.h"
#include "model/VLPrepostReport.h"
#include "model/VLReport.h"
#include "report/rules/DocumentChecksum.h"
#include "report/rules/PrepostPages.h"

#include <QJsonDocument>
#include <QTest>

using namespace prepost_pages;

void PrepostRulesTest::DocumentChecksums_data()
{
    QTest::addColumn<QString>("checksum");
    QTest::addColumn<bool>("accepted");
    // Accepted means exactly 32 hexadecimal digits, in either case.
    QTest::newRow("md5") << "9e107d9d372bb6826bd81d3542a419d6" << true;
    QTest::newRow("upper case") << "9E107D9D372BB6826BD81D3542A419D6" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("31 digits") << "9e107d9d372bb6826bd81d3542a419d" << false;
    QTest::newRow("33 digits") << "9e107d9d372bb6826bd81d3542a419d6a" << false;
    // This row is exactly 32 characters long, as are the next two, so a test of length alone would
    // let them through.
    QTest::newRow("parent folder") << "../../../../home/user/.ssh/aaaaa" << false;
    QTest::newRow("slash") << "9e107d9d372bb6826bd81d3542a4/9d6" << false;
    QTest::newRow("not hexadecimal") << "9e107d9d372bb6826bd81d3542a419dg" << false;
    // In a regular expression $ also matches before a final newline, so a pattern ended that way
    // would accept this row.
    QTest::newRow("trailing newline") << "9e107d9d372bb6826bd81d3542a419d6\n" << false;
}

void PrepostRulesTest::DocumentChecksums()
{
    QFETCH(QString, checksum);
    QFETCH(bool, accepted);
    QCOMPARE(IsDocumentChecksum(checksum), accepted);
}

void PrepostRulesTest::PageAddresses_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("fetched");
    const QString storage = QStringLiteral("https://storage.example.cn/survey/0/abc");
    QTest::newRow("page 1") << storage << 1 << storage + "/PDF/1" << true;
    QTest::newRow("page 12") << storage << 12 << storage + "/PDF/12" << true;
    // The scheme is raised to https before the page is appended, so the document's own http
    // address is never the one compared.
    QTest::newRow("http asked over https")
        << "http://storage.example.cn/d" << 2 << "https://storage.example.cn/d/PDF/2" << true;
    QTest::newRow("host in capitals")
        << "https://STORAGE.example.cn/d" << 1 << "https://storage.example.cn/d/PDF/1" << true;
    // Forming an address does not judge its host: refused rows still expect a full address, and
    // the refusal comes from the second function.
    QTest::newRow("another host") << "https://evil.example.com/d" << 1 << "https://evil.example.com/d/PDF/1"
                                  << false;
    // Ends with the permitted name, so comparing only the end of the host would accept it.
    QTest::newRow("a host that ends like it")
        << "https://xstorage.example.cn/d" << 1 << "https://xstorage.example.cn/d/PDF/1" << false;
    // The host is right here; the user name in front of it is enough for a refusal.
    QTest::newRow("user info") << "https://me@storage.example.cn/d" << 1
                               << "https://me@storage.example.cn/d/PDF/1" << false;
    QTest::newRow("file scheme") << "file:///etc/passwd" << 1 << "file:///etc/passwd/PDF/1" << false;
    QTest::newRow("no address") << "" << 1 << "" << false;
    // Pages start at 1, so page 0 gives an empty address, and an empty address is not fetched.
    QTest::newRow("page 0") << storage << 0 << "" << false;
}

void PrepostRulesTest::PageAddresses()
{
    QFETCH(QString, document);
    QFETCH(int, page);
    QFETCH(QString, address);
    QFETCH(bool, fetched);
    const QUrl url = PageAddress(document, page);
    QCOMPARE(url.toString(), address);
    // Judges the address just formed, not the document's: the http row passes only because it has
    // become https by now.
    QCOMPARE(IsStorageAddress(url, {QStringLiteral("storage.example.cn"), QStringLiteral(" cdn.example.cn")}),
             fetched);
}

void PrepostRulesTest::ReadsAnEntryAndBuildsItsReport()
{
    const QJsonObject json = QJsonDocument::fromJson(R"({"id": 7, "groupId": 301, "activityId": 9009,
        "fileId": 90092, "authorId": 1001, "status": 0, "currentSlideIndex": 2, "allowBullet": 0,
        "allowUnderstand": 1, "allowComment": 1, "date": 1735689600000, "withVoice": 1,
        "checksum": "9e107d9d372bb6826bd81d3542a419d6", "pageCount": 3, "hiddenSlides": "2,3",
        "extension": "pdf", "allowPreview": 1})")
                                 .object();
    const VLPrepostReport entry(json);
    QCOMPARE(entry.id, 7);
    QCOMPARE(entry.group, 301);
    QCOMPARE(entry.activity, 9009);
    QCOMPARE(entry.file, 90092);
    QCOMPARE(entry.author, 1001);
    QCOMPARE(entry.current_slide_index, 2);
    // The switches arrive as the numbers 0 and 1, not as JSON booleans.
    QVERIFY(!entry.allow_bullet);
    QVERIFY(entry.allow_understand && entry.allow_comment && entry.with_voice && entry.allow_preview);
    QCOMPARE(entry.checksum, QStringLiteral("9e107d9d372bb6826bd81d3542a419d6"));
    QCOMPARE(entry.page_count, 3);
    QCOMPARE(entry.hidden_slides, QStringLiteral("2,3"));
    QCOMPARE(entry.extension, QStringLiteral("pdf"));
    // The JSON date counts milliseconds since 1970: 1735689600000 is midnight UTC on 1 January
    // 2025.
    QCOMPARE(entry.date, QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC));
    // QDateTime compares instants, so 08:00 at UTC+8 would also pass the line above. The offset
    // shows that the value is held in UTC.
    QCOMPARE(entry.date.offsetFromUtc(), 0);

    const VLActivity activity(QJsonDocument::fromJson(R"({"id": 9009, "group": 301, "type": "survey",
        "words": "期末复习计划", "survey": {"id": 90095, "accept_tip": false, "type": 0,
        "file": {"id": 90092, "name": "期末复习计划.pdf", "size": 4096,
        "url": "https://storage.example.cn/demo/plan.pdf", "checksum": "9e107d9d372bb6826bd81d3542a419d6"}}})")
                                  .object());
    // The activity brings the text, survey and file; the entry brings the author, date, switches,
    // page count and hidden slides.
    const VLReport report(entry, activity);
    // The report goes by the activity's id, 9009, and not by the entry's own id, 7.
    QCOMPARE(report.id, qint64(9009));
    QCOMPARE(report.text, QStringLiteral("期末复习计划"));
    QCOMPARE(report.survey_id, qint64(90095));
    QVERIFY(!report.accept_tip);
    QCOMPARE(report.file.name, QStringLiteral("期末复习计划.pdf"));
    QCOMPARE(report.file.url, QStringLiteral("https://storage.example.cn/demo/plan.pdf"));
    QCOMPARE(report.file.checksum, entry.checksum);
    QCOMPARE(report.group, qint64(301));
    QCOMPARE(report.author, qint64(1001));
    QCOMPARE(report.timestamp, entry.date);
    QVERIFY(report.allowPreview);
    QVERIFY(!report.allowBullet);
    QCOMPARE(report.pageCount, qint64(3));
    QCOMPARE(report.hiddenSlides, QStringLiteral("2,3"));
    // Started live, with voice.
    QVERIFY(report.withVoice);
    // The entry's status was 0, so this 1 is set while the report is built and not copied from the
    // JSON.
    QCOMPARE(report.status, 1);
}

// Values of the wrong type are not converted: "7" does not become 7, 3.5 is not rounded, and
// neither the string "1" nor true counts as the number 1 that turns a switch on.
void PrepostRulesTest::AnEntryOfOtherTypesReadsAsDefaults()
{
    const VLPrepostReport entry(QJsonDocument::fromJson(
                                    R"({"id": "7", "groupId": 3.5, "allowBullet": "1", "withVoice": true,
        "checksum": 12, "pageCount": null})")
                                    .object());
    QCOMPARE(entry.id, 0);
    QCOMPARE(entry.group, 0);
    QVERIFY(!entry.allow_bullet);
    QVERIFY(!entry.with_voice);
    QVERIFY(entry.checksum.isEmpty());
    QCOMPARE(entry.page_count, 0);
    // The JSON has no date at all; the result must be a null date and not the start of 1970, which
    // a plain 0 would give.
    QVERIFY(entry.date.isNull());
}
