/*
 * Feeds drafts, charges, page numbers, keywords and edits to the functions behind the group event
 * forms and compares the results with literal values. FullDraft is the common starting point for
 * submissions: a test changes one part of it and passes it to BuildGroupEventSubmission, which
 * gives back either a fault with its row or the JSON body to send. A function ending in _data
 * fills the table that Qt Test hands, row by row, to the function of the same name without the
 * ending. Tests that convert local times set the time zone first, so their results do not depend
 * on the machine.
 */
#include "GroupEventRulesTest.h"

#include "ScopedTimeZone.h"
#include "model/GroupEventLink.h"
#include "model/GroupEventRegistration.h"
#include "model/GroupEventSubmission.h"
#include "model/RegistrationPaging.h"
#include "model/VLGroupEvent.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// Both types are columns of the Submission table, and addColumn and QFETCH accept only types
// declared to the meta-type system.
Q_DECLARE_METATYPE(GroupEventDraft)
Q_DECLARE_METATYPE(GroupEventFault)

namespace {

// A complete draft of an event with fees and early-bird prices: two
// identities (one the server knows), one invoice item, one extra field.
GroupEventDraft FullDraft()
{
    GroupEventDraft draft;
    // The blanks around the name and the description are deliberate: SubmissionBodies expects them
    // to be gone from the body.
    draft.name = QStringLiteral("  春季教研会  ");
    draft.description = QStringLiteral(" 全体教师参加 ");
    draft.name_abbr_en = QStringLiteral("spring_2018");
    draft.abbr_accepted = true;
    draft.begin_at = QDateTime(QDate(2018, 6, 2), QTime(0, 0), Qt::UTC);
    draft.end_at = QDateTime(QDate(2018, 6, 3), QTime(18, 0), Qt::UTC);
    draft.is_charged = true;
    draft.has_early_discount = true;
    draft.discount_before = QDateTime(QDate(2018, 5, 20), QTime(12, 0), Qt::UTC);
    draft.identities = {{7, QStringLiteral("教师"), QStringLiteral("100"), QStringLiteral("80")},
                        {-1, QStringLiteral("学生"), QStringLiteral("50.5"), QStringLiteral("40")}};
    draft.invoice_contents = {{3, QStringLiteral("会议费")}};
    draft.other_infos = {{-1, QStringLiteral("学校")}};
    return draft;
}

// Text that does not parse gives an empty object, so a slip in an expected literal shows up as a
// failed comparison.
QJsonObject Object(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// A 0 in the strip stands for a gap, as real pages start at 1: {1, 0, 3, 4, 5, 0, 7} becomes 1 ...
// 3 4 5 ... 7.
QStringList StripTexts(const QVector<int>& strip)
{
    QStringList texts;
    for (int page : strip)
        texts.append(page == 0 ? QStringLiteral("...") : QString::number(page));
    return texts;
}

}  // namespace

void GroupEventRulesTest::Submission_data()
{
    QTest::addColumn<GroupEventDraft>("draft");
    QTest::addColumn<GroupEventFault>("fault");
    // The index, counted from 0, of the faulty entry in its own list, or -1 when the fault is not
    // in a list or there is none.
    QTest::addColumn<int>("row");

    QTest::newRow("complete") << FullDraft() << GroupEventFault::kNone << -1;
    GroupEventDraft draft = FullDraft();
    draft.name = QStringLiteral("   ");
    QTest::newRow("name of spaces") << draft << GroupEventFault::kName << -1;
    draft = FullDraft();
    draft.abbr_accepted = false;
    QTest::newRow("abbreviation not accepted") << draft << GroupEventFault::kAbbr << -1;
    draft = FullDraft();
    // This gives 23:59 on 1 June against a begin at 0:00 on 2 June. Only an earlier end is a
    // fault; the next row shows that an equal one passes.
    draft.end_at = draft.begin_at.addSecs(-60);
    QTest::newRow("end a minute before begin") << draft << GroupEventFault::kTimes << -1;
    draft = FullDraft();
    draft.end_at = draft.begin_at;
    QTest::newRow("end equals begin") << draft << GroupEventFault::kNone << -1;
    draft = FullDraft();
    // Name and price are both missing from the second identity, and the name is the fault
    // reported, so the order of the checks matters.
    draft.identities[1].name = QString();
    draft.identities[1].price = QString();
    QTest::newRow("name before price") << draft << GroupEventFault::kIdentityName << 1;
    draft = FullDraft();
    draft.identities[0].price = QStringLiteral(" ");
    QTest::newRow("empty price") << draft << GroupEventFault::kIdentityPrice << 0;
    draft = FullDraft();
    draft.identities[1].discount_price = QString();
    QTest::newRow("empty early-bird price") << draft << GroupEventFault::kIdentityDiscountPrice << 1;
    // The draft is not reset here: the early-bird price is still empty from the row above, and
    // switching the discount off is what makes it acceptable.
    draft.has_early_discount = false;
    QTest::newRow("early-bird price not needed") << draft << GroupEventFault::kNone << -1;
    draft = FullDraft();
    draft.invoice_contents[0].text = QString();
    QTest::newRow("empty invoice item") << draft << GroupEventFault::kInvoiceContent << 0;
    draft = FullDraft();
    // The new entry follows the valid one from FullDraft, hence row 1.
    draft.other_infos.append({-1, QString()});
    QTest::newRow("empty extra field") << draft << GroupEventFault::kOtherInfo << 1;
    // Without fees the hidden identity and invoice rows are neither checked
    // nor sent.
    draft = FullDraft();
    draft.is_charged = false;
    draft.identities[0].name = QString();
    draft.invoice_contents[0].text = QString();
    QTest::newRow("no fees, hidden rows empty") << draft << GroupEventFault::kNone << -1;
}

void GroupEventRulesTest::Submission()
{
    QFETCH(GroupEventDraft, draft);
    QFETCH(GroupEventFault, fault);
    QFETCH(int, row);

    const GroupEventSubmission submission = BuildGroupEventSubmission(draft);
    QCOMPARE(submission.fault, fault);
    QCOMPARE(submission.row, row);
    // A refused draft yields an empty body and an accepted one never does, so fault and body
    // cannot contradict each other.
    QCOMPARE(submission.event.isEmpty(), fault != GroupEventFault::kNone);
}

void GroupEventRulesTest::SubmissionBodies()
{
    const QJsonObject full = BuildGroupEventSubmission(FullDraft()).event;
    const QJsonObject expected_full = Object(R"({
        "name": "春季教研会", "description": "全体教师参加", "name_abbr_en": "spring_2018",
        "begin_at": "2018-06-02T00:00:00Z", "end_at": "2018-06-03T18:00:00Z",
        "is_charged": true, "has_early_discount": true, "discount_before": "2018-05-20T12:00:00Z",
        "register_identity": [{"id": 7, "name": "教师", "price": "100", "discount_price": "80"},
                              {"id": -1, "name": "学生", "price": "50.5", "discount_price": "40"}],
        "invoice_content": [{"id": 3, "invoice_content": "会议费"}],
        "other_info": [{"id": -1, "name": "学校"}]})");
    // Objects compare by key and value, so the order of the keys in the literal does not matter.
    // Prices stay strings, as typed, while the ids are numbers.
    QCOMPARE(full, expected_full);

    GroupEventDraft draft = FullDraft();
    // Without the discount, its deadline and the discount_price of the identities are left out,
    // but the flag itself is still sent as false.
    draft.has_early_discount = false;
    const QJsonObject without_early_bird = BuildGroupEventSubmission(draft).event;
    QVERIFY(!without_early_bird.contains(QStringLiteral("discount_before")));
    QCOMPARE(without_early_bird.value(QStringLiteral("has_early_discount")), QJsonValue(false));
    QCOMPARE(without_early_bird.value(QStringLiteral("register_identity")).toArray().at(1).toObject(),
             Object(R"({"id": -1, "name": "学生", "price": "50.5"})"));

    // Switching fees off outranks the discount switched on below: the discount flag and deadline,
    // the identities and the invoice items all disappear from the body.
    draft.is_charged = false;
    draft.has_early_discount = true;
    const QJsonObject no_fees = BuildGroupEventSubmission(draft).event;
    // keys() returns the names sorted, so the expected list has to be alphabetical.
    QCOMPARE(no_fees.keys(), QStringList({"begin_at", "description", "end_at", "is_charged", "name",
                                          "name_abbr_en", "other_info"}));
    QCOMPARE(no_fees.value(QStringLiteral("is_charged")), QJsonValue(false));
}

void GroupEventRulesTest::SubmissionTimesInUtc_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("midnight_of_2_june");

    // Midnight in Shanghai is eight hours ahead of UTC, so it falls at 16:00 on the previous day.
    // New York in June is four hours behind, which gives 04:00 on the same day.
    QTest::newRow("UTC+8") << QByteArray("Asia/Shanghai") << QStringLiteral("2018-06-01T16:00:00Z");
    QTest::newRow("UTC") << QByteArray("UTC") << QStringLiteral("2018-06-02T00:00:00Z");
    QTest::newRow("UTC-4 in summer") << QByteArray("America/New_York")
                                     << QStringLiteral("2018-06-02T04:00:00Z");
}

void GroupEventRulesTest::SubmissionTimesInUtc()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, midnight_of_2_june);
    // The zone has to be in force before the local times below are made and converted, as both
    // steps depend on it.
    const vltest::ScopedTimeZone time_zone(zone);

    GroupEventDraft draft = FullDraft();
    draft.begin_at = QDateTime(QDate(2018, 6, 2), QTime(0, 0));  // local, as a time edit holds it
    draft.end_at = draft.begin_at;
    draft.discount_before = draft.begin_at;
    const QJsonObject event = BuildGroupEventSubmission(draft).event;
    QCOMPARE(event.value(QStringLiteral("begin_at")).toString(), midnight_of_2_june);
    QCOMPARE(event.value(QStringLiteral("discount_before")).toString(), midnight_of_2_june);
    // What the server sends back reads as the same local time.
    QCOMPARE(ParseGroupEventTime(midnight_of_2_june), draft.begin_at);
}

void GroupEventRulesTest::PageStrip_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("strip");

    // Up to six pages the strip has no gaps. Beyond that it keeps the first page, the last page
    // and the neighbours of the current one: page 4 of 7 leaves out 2 and 6. Near an end four
    // pages stand together, so pages 5 and 7 of 7 both show 4 5 6 7.
    QTest::newRow("one page") << 1 << 1 << "1";
    QTest::newRow("six pages") << 6 << 4 << "1 2 3 4 5 6";
    QTest::newRow("7 pages, page 3") << 7 << 3 << "1 2 3 4 ... 7";
    QTest::newRow("7 pages, page 4") << 7 << 4 << "1 ... 3 4 5 ... 7";
    QTest::newRow("7 pages, page 5") << 7 << 5 << "1 ... 4 5 6 7";
    QTest::newRow("7 pages, last") << 7 << 7 << "1 ... 4 5 6 7";
    QTest::newRow("10 pages, page 1") << 10 << 1 << "1 2 3 4 ... 10";
    QTest::newRow("10 pages, page 7") << 10 << 7 << "1 ... 6 7 8 ... 10";
}

void GroupEventRulesTest::PageStrip()
{
    QFETCH(int, pages);
    QFETCH(int, current);
    QFETCH(QString, strip);
    QCOMPARE(StripTexts(RegistrationPageStrip(pages, current)).join(QLatin1Char(' ')), strip);
}

void GroupEventRulesTest::PageCountAndClamp()
{
    // A page holds eight registrations and a started page counts in full: 53 is six full pages and
    // five more, so 7. An empty list still has one page, which keeps the range for clamping from 1
    // to the count valid.
    QCOMPARE(RegistrationPageCount(0), 1);
    QCOMPARE(RegistrationPageCount(8), 1);
    QCOMPARE(RegistrationPageCount(9), 2);
    QCOMPARE(RegistrationPageCount(53), 7);
    QCOMPARE(ClampRegistrationPage(0, 7), 1);
    QCOMPARE(ClampRegistrationPage(-3, 7), 1);
    QCOMPARE(ClampRegistrationPage(8, 7), 7);
    QCOMPARE(ClampRegistrationPage(4, 7), 4);
}

void GroupEventRulesTest::PageRows()
{
    // Ten matches fill page 1 with the first eight and leave 21 and 30 for page 2. The entries are
    // returned as they are, not as positions in the list, and a page past the end gives an empty
    // list.
    const QVector<int> matches = {1, 4, 5, 9, 12, 13, 14, 20, 21, 30};
    QCOMPARE(RegistrationPageRows(matches, 1), matches.mid(0, 8));
    QCOMPARE(RegistrationPageRows(matches, 2), QVector<int>({21, 30}));
    QCOMPARE(RegistrationPageRows(matches, 3), QVector<int>());
    QCOMPARE(RegistrationPageRows({}, 1), QVector<int>());
}

void GroupEventRulesTest::JoinAndPayment_data()
{
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("total");
    QTest::addColumn<int>("state");

    QTest::newRow("same text") << "100.00"
                               << "100.00" << int(PaymentState::kPaid);
    QTest::newRow("part paid") << "50.00"
                               << "100.00" << int(PaymentState::kUnpaid);
    // The amounts are compared by value, not by text, so a different number of decimals does not
    // make a charge unpaid. An empty amount paid does not cover a total of 100.00, while a total
    // of zero counts as paid.
    QTest::newRow("100 is 100.00") << "100"
                                   << "100.00" << int(PaymentState::kPaid);
    QTest::newRow("cents differ") << "99.99"
                                  << "100" << int(PaymentState::kUnpaid);
    QTest::newRow("nothing paid") << ""
                                  << "100.00" << int(PaymentState::kUnpaid);
    QTest::newRow("free") << "0"
                          << "0.00" << int(PaymentState::kPaid);
}

void GroupEventRulesTest::JoinAndPayment()
{
    QFETCH(QString, paid);
    QFETCH(QString, total);
    QFETCH(int, state);

    // The first charge belongs to another registration and the last is a second one for 12 with
    // unreadable amounts. The middle one must be found, so the search goes by register_info and
    // stops at the first match.
    const QJsonArray charges = {
        QJsonObject{{"register_info", 11}, {"invoice", 0}, {"paid", "0"}, {"total", "1"}},
        QJsonObject{{"register_info", 12}, {"invoice", 501}, {"paid", paid}, {"total", total}},
        QJsonObject{{"register_info", 12}, {"invoice", 502}, {"paid", "x"}, {"total", "y"}}};
    // The wanted invoice comes second, so simply taking the first entry would give the wrong
    // title.
    const QJsonArray invoices = {QJsonObject{{"id", 502}, {"title", "second"}},
                                 QJsonObject{{"id", 501}, {"title", "first"}}};
    const QJsonObject charge = FindChargeRecord(charges, QJsonObject{{"id", 12}});
    QCOMPARE(charge.value(QStringLiteral("invoice")).toInt(), 501);
    QCOMPARE(FindInvoice(invoices, charge).value(QStringLiteral("title")).toString(),
             QStringLiteral("first"));
    QCOMPARE(int(ReadPaymentState(charge)), state);

    // A registration without a charge gives an empty object, and that carries on: its state is
    // kNoCharge rather than kUnpaid, and no invoice is found for it.
    QVERIFY(FindChargeRecord(charges, QJsonObject{{"id", 13}}).isEmpty());
    QCOMPARE(ReadPaymentState(QJsonObject()), PaymentState::kNoCharge);
    QVERIFY(FindInvoice(invoices, QJsonObject()).isEmpty());
}

void GroupEventRulesTest::RegistrationTimeIsLocal()
{
    const vltest::ScopedTimeZone time_zone("Asia/Shanghai");
    const QJsonObject registration{{"register_at", "2019-05-06T23:30:00Z"}};
    // 23:30 UTC plus eight hours is 7:30 on the next day, so the date moves as well.
    QCOMPARE(RegistrationTime(registration), QDateTime(QDate(2019, 5, 7), QTime(7, 30)));
    // A time without the T and the Z is not read as local time but gives a null value.
    QVERIFY(RegistrationTime(QJsonObject{{"register_at", "2019-05-06 23:30"}}).isNull());
}

void GroupEventRulesTest::KeywordSearch_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<bool>("matches");

    QTest::newRow("plain") << "未缴费" << true;
    // The keyword is used as a regular expression: ^1380+ finds 138 and at least one 0 at the
    // start of the phone number, though none of the texts contains a caret. A pattern that does
    // not compile, such as the single bracket below, matches nothing.
    QTest::newRow("expression") << "^1380+" << true;
    QTest::newRow("case-sensitive") << "LI" << false;
    QTest::newRow("invalid expression") << "(" << false;
    QTest::newRow("absent") << "已缴费" << false;
}

void GroupEventRulesTest::KeywordSearch()
{
    QFETCH(QString, keyword);
    QFETCH(bool, matches);
    // One matching text out of the three is enough.
    QCOMPARE(KeywordMatches(keyword, {QStringLiteral("li@velora.test"), QStringLiteral("未缴费"),
                                      QStringLiteral("13800138000")}),
             matches);
}

void GroupEventRulesTest::RegistrationUpdate()
{
    // The old name and the other_info, here a string, are both replaced by the edit; from this
    // registration only the id carries over.
    const QJsonObject registration = Object(R"({"id": 42, "realname": "旧名", "other_info": "{}"})");
    RegistrationEdit edit;
    edit.realname = QStringLiteral(" 王芳 ");
    edit.phone = QStringLiteral("13800138002");
    edit.email = QStringLiteral("wangfang@velora.test ");
    // The blanks around the value are trimmed here too, as in the name and the email.
    edit.other_info = {{QStringLiteral("学校"), QStringLiteral(" 星河 ")},
                       {QStringLiteral("年级"), QStringLiteral("高一")}};
    edit.has_charge = true;
    edit.identity_id = 7;
    edit.total = QStringLiteral("80.00");
    QCOMPARE(BuildRegistrationUpdate(registration, edit), Object(R"({
        "id": 42, "realname": "王芳", "phone": "13800138002", "email": "wangfang@velora.test",
        "other_info": {"学校": "星河", "年级": "高一"}, "register_identity": 7, "total": "80.00"})"));

    // The edit still holds identity 7 and the total of 80.00, but without a charge neither is
    // sent: register_identity becomes an empty string and total is left out. With no extra fields,
    // other_info is an empty object rather than missing.
    edit.has_charge = false;
    edit.other_info.clear();
    QCOMPARE(BuildRegistrationUpdate(registration, edit), Object(R"({
        "id": 42, "realname": "王芳", "phone": "13800138002", "email": "wangfang@velora.test",
        "other_info": {}, "register_identity": ""})"));
}

void GroupEventRulesTest::Abbreviation_data()
{
    QTest::addColumn<QString>("abbr");
    QTest::addColumn<bool>("well_formed");

    QTest::newRow("letters, digits, underscore") << "Spring_2018" << true;
    QTest::newRow("hyphen") << "spring-2018" << false;
    QTest::newRow("space") << "spring 2018" << false;
    QTest::newRow("Chinese") << "春季" << false;
    // In a regular expression $ also matches just before a final line break, so this row passes
    // only if the check covers the whole text.
    QTest::newRow("trailing line break") << "spring\n" << false;
    QTest::newRow("empty") << "" << false;
}

void GroupEventRulesTest::Abbreviation()
{
    QFETCH(QString, abbr);
    QFETCH(bool, well_formed);
    QCOMPARE(IsWellFormedEventAbbr(abbr), well_formed);

    // The checks from here on do not use the row and simply repeat with each one. The base address
    // already ends in a slash, which must not be doubled.
    QCOMPARE(GroupEventRegistrationLink(QStringLiteral("https://web.test/"), QStringLiteral("spring")),
             QStringLiteral("https://web.test/kqevent/spring/register/"));
    QCOMPARE(ReadEventAbbrUsed(R"({"used": false})"), false);
    QCOMPARE(ReadEventAbbrUsed(R"({"used": true})"), true);
    // Only a clear false frees an abbreviation: a reply without the field or one that is not JSON
    // counts as used, so a failed lookup cannot let a duplicate through.
    QCOMPARE(ReadEventAbbrUsed("{}"), true);
    QCOMPARE(ReadEventAbbrUsed("not json"), true);
}
