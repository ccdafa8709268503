/*
 * Pins down the bytes that VLOrganization and VLOrgMember write to a QDataStream, so that sessions
 * already saved stay readable. Two sample builders feed the tests. Each layout test writes the
 * fields by hand, compares the result with what the record's own operator writes, then reads the
 * bytes back. The settings test sends the same records through an INI file as QVariants, and the
 * last test cuts the stream short.
 */
#include "StreamLayoutTest.h"

#include "common/MetaTypes.h"
#include "model/VLOrgMember.h"
#include "model/VLOrganization.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>

namespace {

// expire_at is left unset, and the layout test expects a null QDate in its place. The id is the
// largest signed 32-bit value and max_num is negative, so a changed width or sign would show.
VLOrganization SampleOrganization()
{
    VLOrganization o;
    o.id = 2147483647;
    o.name = QString::fromUtf8("数学与统计学院");
    o.name_abbr = QStringLiteral("M&S = 1+1 #%");
    o.max_num = -1;
    o.create_at = QDate(2019, 3, 4);
    o.meeting_allow = QDate(2030, 12, 31);
    o.portrait_qc = QStringLiteral("https://img.example/p.png?x=1");
    o.main_group_id = 70;
    o.number_of_users = 12;
    o.number_of_groups = 3;
    o.name_abbr_en = QStringLiteral("math");
    return o;
}

VLOrgMember SampleMember()
{
    VLOrgMember m;
    m.id = 31;
    m.user = 99;
    m.portrait_qc = QStringLiteral("pq");
    m.phone = QStringLiteral("+86 138 0000 0000");
    m.organization = 7;
    m.type = 2;
    m.name = QString::fromUtf8("李四");
    m.department = QString::fromUtf8("教务处");
    // QDataStream writes a null string as the length marker 0xFFFFFFFF, while an empty one has
    // length 0.
    m.title = QString();
    return m;
}

// QCOMPARE returns from this helper at the first differing field. A field added to the record
// needs a line here, or its loss would go unnoticed.
void CompareOrganizations(const VLOrganization& a, const VLOrganization& b)
{
    QCOMPARE(a.id, b.id);
    QCOMPARE(a.name, b.name);
    QCOMPARE(a.name_abbr, b.name_abbr);
    QCOMPARE(a.max_num, b.max_num);
    QCOMPARE(a.create_at, b.create_at);
    QCOMPARE(a.expire_at, b.expire_at);
    QCOMPARE(a.meeting_allow, b.meeting_allow);
    QCOMPARE(a.portrait_qc, b.portrait_qc);
    QCOMPARE(a.main_group_id, b.main_group_id);
    QCOMPARE(a.number_of_users, b.number_of_users);
    QCOMPARE(a.number_of_groups, b.number_of_groups);
    QCOMPARE(a.name_abbr_en, b.name_abbr_en);
}

void CompareMembers(const VLOrgMember& a, const VLOrgMember& b)
{
    QCOMPARE(a.id, b.id);
    QCOMPARE(a.user, b.user);
    QCOMPARE(a.portrait_qc, b.portrait_qc);
    QCOMPARE(a.phone, b.phone);
    QCOMPARE(a.organization, b.organization);
    QCOMPARE(a.type, b.type);
    QCOMPARE(a.name, b.name);
    QCOMPARE(a.department, b.department);
    QCOMPARE(a.title, b.title);
}

}  // namespace

void StreamLayoutTest::initTestCase()
{
    // QSettings can only store and restore these records as QVariants once their types and stream
    // operators are registered.
    RegisterMetaTypes();
}

void StreamLayoutTest::OrganizationLayout()
{
    // Stored sessions hold this exact sequence of fields.
    const VLOrganization o = SampleOrganization();
    QByteArray expected;
    {
        QDataStream out(&expected, QIODevice::WriteOnly);
        // The qint32 casts fix each number at four bytes. QDate() fills the place of expire_at.
        out << qint32(o.id) << o.name << o.name_abbr << qint32(o.max_num) << o.create_at << QDate()
            << o.meeting_allow << o.portrait_qc << qint32(70) << qint32(12) << qint32(3) << o.name_abbr_en;
    }
    QByteArray actual;
    {
        QDataStream out(&actual, QIODevice::WriteOnly);
        out << o;
    }
    QCOMPARE(actual, expected);

    VLOrganization back;
    QDataStream in(actual);
    in >> back;
    QCOMPARE(in.status(), QDataStream::Ok);
    // Reading must consume exactly what writing produced, or data following the record would be
    // read from the wrong offset.
    QVERIFY(in.atEnd());
    CompareOrganizations(back, o);
}

void StreamLayoutTest::MemberLayout()
{
    const VLOrgMember m = SampleMember();
    QByteArray expected;
    {
        QDataStream out(&expected, QIODevice::WriteOnly);
        // The literals repeat id, user, organization and type from SampleMember, so both places
        // change together.
        out << qint32(31) << qint32(99) << m.portrait_qc << m.phone << qint32(7) << qint32(2) << m.name
            << m.department << m.title;
    }
    QByteArray actual;
    {
        QDataStream out(&actual, QIODevice::WriteOnly);
        out << m;
    }
    QCOMPARE(actual, expected);

    VLOrgMember back;
    QDataStream in(actual);
    in >> back;
    QVERIFY(in.atEnd());
    CompareMembers(back, m);
}

void StreamLayoutTest::RoundTripThroughSettings_data()
{
    QTest::addColumn<bool>("defaults");
    QTest::newRow("filled records") << false;
    QTest::newRow("default records") << true;
}

void StreamLayoutTest::RoundTripThroughSettings()
{
    QFETCH(bool, defaults);
    const VLOrganization organization = defaults ? VLOrganization() : SampleOrganization();
    const VLOrgMember member = defaults ? VLOrgMember() : SampleMember();
    const QString path = QDir::temp().filePath(QStringLiteral("stream-layout.ini"));
    // A file left by an earlier run could otherwise supply the values.
    QFile::remove(path);
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(QStringLiteral("userinfo/organization"), QVariant::fromValue(organization));
        settings.setValue(QStringLiteral("userinfo/org_member"), QVariant::fromValue(member));
        settings.sync();
        QCOMPARE(settings.status(), QSettings::NoError);
    }
    // A fresh object reads the file, not a cache.
    QSettings settings(path, QSettings::IniFormat);
    const QVariant stored_organization = settings.value(QStringLiteral("userinfo/organization"));
    const QVariant stored_member = settings.value(QStringLiteral("userinfo/org_member"));
    // The type is checked first because value() returns a default record on a mismatch, which
    // would pass the comparison in the "default records" row.
    QCOMPARE(stored_organization.userType(), qMetaTypeId<VLOrganization>());
    QCOMPARE(stored_member.userType(), qMetaTypeId<VLOrgMember>());
    CompareOrganizations(stored_organization.value<VLOrganization>(), organization);
    CompareMembers(stored_member.value<VLOrgMember>(), member);
}

void StreamLayoutTest::TruncatedStreamDoesNotCrash()
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << SampleOrganization() << SampleMember();
    }
    // Length 3 ends inside the four-byte id, 9 ends one byte into the characters of name (4 for
    // id, 4 for the string length), and the last one lacks a single byte of title.
    for (int length : {0, 3, 9, bytes.size() / 2, bytes.size() - 1}) {
        QDataStream in(bytes.left(length));
        VLOrganization organization;
        VLOrgMember member;
        in >> organization >> member;
        QVERIFY(in.status() != QDataStream::Ok);
    }
}
