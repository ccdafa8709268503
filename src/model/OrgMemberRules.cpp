/*
 * Decides what a member's numeric type allows and prepares member lists, phone texts and import
 * pairs, with no state kept between calls. The rights checks lean on the numbering, where a lower
 * type means more rights. GroupedPhoneText and PhoneOfGroupedText form a pair: the second expects
 * the spacing that the first makes.
 */
#include "model/OrgMemberRules.h"

#include <QJsonObject>

#include <algorithm>

namespace org_members {

bool IsAdministrator(int type)
{
    return type == kSuperAdministrator || type == kAdministrator;
}

bool CanManage(int viewer_type, int member_type)
{
    // Strict, so equals cannot manage each other: 2 against 3 is true, 2 against 2 is false.
    return viewer_type < member_type;
}

bool CanSetAdministrator(int viewer_type)
{
    return viewer_type == kSuperAdministrator;
}

QString RoleText(int type)
{
    if (type == kSuperAdministrator) {
        return QStringLiteral("超级管理员");
    }
    if (type == kAdministrator) {
        return QStringLiteral("管理员");
    }
    return QString();
}

QVector<VLOrgMember> OrderedByType(const QJsonArray& reply)
{
    QVector<VLOrgMember> members;
    // One pass per type keeps the reply order within each group without a sort.
    for (int type : {kSuperAdministrator, kAdministrator, kOrdinaryMember}) {
        for (const QJsonValue& value : reply) {
            const VLOrgMember member(value.toObject());
            if (member.type == type) {
                members.append(member);
            }
        }
    }
    return members;
}

QVector<VLOrgMember> NamedLike(const QVector<VLOrgMember>& members, const QString& text)
{
    QVector<VLOrgMember> found;
    for (const VLOrgMember& member : members) {
        if (member.name.contains(text, Qt::CaseSensitive)) {
            found.append(member);
        }
    }
    return found;
}

bool FindMembership(const QJsonArray& my_organizations, int organization_id, VLOrgMember* member,
                    VLOrganization* organization)
{
    // Both outputs are written only on a match and keep their earlier values when the result is
    // false.
    for (const QJsonValue& value : my_organizations) {
        const QJsonObject entry = value.toObject();
        const VLOrganization candidate(entry.value(QLatin1String("organization")).toObject());
        if (candidate.id == organization_id) {
            *member = VLOrgMember(entry);
            *organization = candidate;
            return true;
        }
    }
    return false;
}

QString GroupedPhoneText(const QString& text)
{
    QString grouped = text;
    // Dropping old spaces first makes the function repeatable on its own output.
    grouped.remove(QLatin1Char(' '));
    if (grouped.size() > 3) {
        grouped.insert(3, QLatin1Char(' '));
    }
    // Index 8 counts the space just inserted: "12345678901" becomes "123 45678901", then "123 4567
    // 8901".
    if (grouped.size() > 8) {
        grouped.insert(8, QLatin1Char(' '));
    }
    return grouped;
}

QString PhoneOfGroupedText(const QString& grouped)
{
    // 11 digits plus two spaces; only the length is tested.
    if (grouped.size() != 13) {
        return QString();
    }
    QString phone = grouped;
    // The later space goes first, since removing index 3 would shift it to 7.
    phone.remove(8, 1);
    phone.remove(3, 1);
    return phone;
}

QString PlaceholderName(const QString& phone)
{
    return QStringLiteral("用户") + phone.right(4);
}

QVector<QPair<QString, QString>> BatchMembers(const QList<VLOrgMember>& chosen)
{
    QVector<QPair<QString, QString>> pairs;
    for (const VLOrgMember& member : chosen) {
        pairs.append(qMakePair(member.name, member.phone));
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

}  // namespace org_members
