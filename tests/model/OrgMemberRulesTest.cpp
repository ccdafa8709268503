/*
 * Runs the functions of org_members on small hand-made inputs and compares the results with
 * literal expectations. Member builds JSON entries shaped like a server reply, OrderedByType turns
 * them into VLOrgMember records, and Ids reduces a result to its ids, so one comparison covers
 * both content and order. A slot with a _data partner runs once per row of that partner. Calls
 * whose name equals a slot's need the org_members:: prefix in spite of the using directive,
 * because inside the class the plain name finds the slot first.
 */
#include "OrgMemberRulesTest.h"

#include "model/OrgMemberRules.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace org_members;

namespace {

// The nested user gets id + 1000, so code that took the user's id for the membership's would give
// 1001 instead of 1 and fail the id comparisons.
QJsonObject Member(int id, int type, const QString& name, const QString& phone = QString())
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("type"), type},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("user"),
                        QJsonObject{{QStringLiteral("id"), id + 1000}, {QStringLiteral("phone"), phone}}}};
}

// Keeps the input order and any repeated id, so a comparison fails on a wrong order, a missing
// member and a doubled one alike.
QList<int> Ids(const QVector<VLOrgMember>& members)
{
    QList<int> ids;
    for (const VLOrgMember& member : members) {
        ids.append(member.id);
    }
    return ids;
}

}  // namespace

// A smaller type number outranks a larger one, and equal numbers give no right: 2 on 3 is true, 2
// on 2 is false. The last row, 4 on 5, shows that the rule compares the numbers and is not limited
// to types 1 to 3.
void OrgMemberRulesTest::Rights_data()
{
    QTest::addColumn<int>("viewer");
    QTest::addColumn<int>("member");
    QTest::addColumn<bool>("manage");
    QTest::newRow("super administrator on an administrator") << 1 << 2 << true;
    QTest::newRow("super administrator on a member") << 1 << 3 << true;
    QTest::newRow("super administrator on themselves") << 1 << 1 << false;
    QTest::newRow("administrator on a member") << 2 << 3 << true;
    QTest::newRow("administrator on an administrator") << 2 << 2 << false;
    QTest::newRow("administrator on the super administrator") << 2 << 1 << false;
    QTest::newRow("member on a member") << 3 << 3 << false;
    QTest::newRow("any type on a higher number") << 4 << 5 << true;
}

void OrgMemberRulesTest::Rights()
{
    QFETCH(int, viewer);
    QFETCH(int, member);
    QFETCH(bool, manage);
    QCOMPARE(CanManage(viewer, member), manage);
    // These two expectations are worked out from the row's numbers instead of having columns. For
    // viewer 2 and member 3 both are false.
    QCOMPARE(CanSetAdministrator(viewer), viewer == 1);
    QCOMPARE(IsAdministrator(member), member == 1 || member == 2);
}

void OrgMemberRulesTest::OrderedByType()
{
    const QJsonArray reply{Member(1, 3, QStringLiteral("甲")), Member(2, 2, QStringLiteral("乙")),
                           Member(3, 0, QStringLiteral("丙")), Member(4, 1, QStringLiteral("丁")),
                           Member(5, 3, QStringLiteral("戊")), Member(6, 4, QStringLiteral("己")),
                           Member(7, 2, QStringLiteral("庚"))};
    // Types 0 and 4 are left out, so ids 3 and 6 are missing. Equal types keep the order of the
    // reply (2 before 7, 1 before 5), which calls for a stable sort.
    QCOMPARE(Ids(org_members::OrderedByType(reply)), (QList<int>{4, 2, 7, 1, 5}));
    QVERIFY(org_members::OrderedByType(QJsonArray()).isEmpty());
}

void OrgMemberRulesTest::NamedLike_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("ids");
    QTest::newRow("empty keeps everyone") << QString() << QList<int>{1, 2, 3, 4};
    // The character starts the name of member 1 and ends that of member 3, so the search must
    // match anywhere in the name, not just at its start.
    QTest::newRow("one Chinese character") << QStringLiteral("王") << QList<int>{1, 3};
    QTest::newRow("case-sensitive") << QStringLiteral("amy") << QList<int>{};
    QTest::newRow("same case") << QStringLiteral("Amy") << QList<int>{4};
}

void OrgMemberRulesTest::NamedLike()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, ids);
    // The list is already in type order, so OrderedByType leaves the ids as 1, 2, 3, 4 and the
    // rows can rely on that order.
    const QVector<VLOrgMember> members = org_members::OrderedByType(
        QJsonArray{Member(1, 1, QStringLiteral("王芳")), Member(2, 3, QStringLiteral("李强")),
                   Member(3, 3, QStringLiteral("小王")), Member(4, 3, QStringLiteral("Amy"))});
    QCOMPARE(Ids(org_members::NamedLike(members, text)), ids);
}

void OrgMemberRulesTest::FindMembership()
{
    QJsonObject entry = Member(5002, 2, QStringLiteral("张伟"));
    entry.insert(
        QStringLiteral("organization"),
        QJsonObject{{QStringLiteral("id"), 202}, {QStringLiteral("name"), QStringLiteral("星河实验学校")}});
    QJsonObject other = Member(5001, 1, QStringLiteral("张伟"));
    other.insert(QStringLiteral("organization"), QJsonObject{{QStringLiteral("id"), 201}});
    // The entry of organisation 201 comes first and has the same member name, so taking the first
    // entry would give 5001 instead of 5002.
    const QJsonArray reply{other, entry};

    VLOrgMember member;
    VLOrganization organization;
    QVERIFY(org_members::FindMembership(reply, 202, &member, &organization));
    QCOMPARE(member.id, 5002);
    QCOMPARE(member.type, 2);
    QCOMPARE(organization.name, QStringLiteral("星河实验学校"));
    // No entry: the caller keeps nothing of another organisation.
    QVERIFY(!org_members::FindMembership(reply, 203, &member, &organization));
}

// Digits are grouped 3-4-4 whatever spaces were typed: "138 12345" becomes "138 1234 5". The phone
// column stays empty until all eleven digits are there, so ten digits still give no number.
void OrgMemberRulesTest::GroupedPhoneText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("grouped");
    QTest::addColumn<QString>("phone");
    QTest::newRow("three digits") << "138"
                                  << "138" << QString();
    QTest::newRow("fourth digit") << "1381"
                                  << "138 1" << QString();
    QTest::newRow("eighth character") << "138 12345"
                                      << "138 1234 5" << QString();
    QTest::newRow("eleven digits") << "138123456 78"
                                   << "138 1234 5678"
                                   << "13812345678";
    QTest::newRow("spaces merged") << "138  1234  5678"
                                   << "138 1234 5678"
                                   << "13812345678";
    QTest::newRow("a digit deleted") << "138 1234 567"
                                     << "138 1234 567" << QString();
    QTest::newRow("empty") << ""
                           << "" << QString();
}

void OrgMemberRulesTest::GroupedPhoneText()
{
    QFETCH(QString, typed);
    QFETCH(QString, grouped);
    QFETCH(QString, phone);
    QCOMPARE(org_members::GroupedPhoneText(typed), grouped);
    // The phone is read from the grouped text, not from the typed one, so the two functions are
    // checked as a chain.
    QCOMPARE(org_members::PhoneOfGroupedText(org_members::GroupedPhoneText(typed)), phone);
    // The placeholder ends in the last four digits of the number, here 5678. This check is the
    // same for every row.
    QCOMPARE(org_members::PlaceholderName(QStringLiteral("13812345678")), QStringLiteral("用户5678"));
}

void OrgMemberRulesTest::BatchMembersByNameThenPhone()
{
    // The constructor takes the phone before the name, while the expected pairs hold the name
    // first. The two members with the same name are listed with the higher phone first, so keeping
    // the input order would fail.
    const QList<VLOrgMember> chosen{
        VLOrgMember(QStringLiteral("13900000003"), QStringLiteral("王芳"), QString()),
        VLOrgMember(QStringLiteral("13900000002"), QStringLiteral("李强"), QString()),
        VLOrgMember(QStringLiteral("13900000001"), QStringLiteral("王芳"), QString())};
    const QVector<QPair<QString, QString>> expected{{QStringLiteral("李强"), QStringLiteral("13900000002")},
                                                    {QStringLiteral("王芳"), QStringLiteral("13900000001")},
                                                    {QStringLiteral("王芳"), QStringLiteral("13900000003")}};
    QCOMPARE(org_members::BatchMembers(chosen), expected);
}
