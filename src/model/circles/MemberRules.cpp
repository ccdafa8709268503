/*
 * Decides on member rights from a circle's details and prepares the people an invitation can
 * offer. Organisation members and friends are turned into the same VLGroupMember form, so that
 * InvitableMembers can drop those already present by id and FilterByName can search the names. The
 * functions share no state and return new lists, leaving their arguments as they were.
 */
#include "MemberRules.h"

#include "model/JsonRead.h"

namespace member_rules {

bool IsMainCircle(const VLFavoGroupDetail& detail)
{
    // Organization id 0 counts as no organization, so main_group_id is not looked at then.
    return detail.organization.id != 0 && detail.organization.main_group_id == detail.id;
}

bool MayRemoveMembers(const VLFavoGroupDetail& detail, int user_id)
{
    // User id 0 means nobody; without this test it would match an owner id of 0.
    return user_id != 0 && detail.owner.id == user_id && !IsMainCircle(detail);
}

QVector<VLGroupMemberEntry> FilterByAlias(const QVector<VLGroupMemberEntry>& entries, const QString& text)
{
    QVector<VLGroupMemberEntry> shown;
    for (const VLGroupMemberEntry& entry : entries) {
        if (entry.alias.contains(text, Qt::CaseSensitive)) {
            shown.append(entry);
        }
    }
    return shown;
}

VLGroupMember FromOrgMember(const VLOrgMember& member)
{
    VLGroupMember person;
    person.id = member.user;
    person.nickname = member.name;
    person.portrait_qc = member.portrait_qc;
    return person;
}

VLGroupMember FromFriend(const QJsonObject& entry)
{
    const QJsonObject friend_to = json::ReadObject(entry.value(QLatin1String("friend_to")));
    const QString remark_name = json::ReadString(entry.value(QLatin1String("remark_name")));
    VLGroupMember person;
    // The id is the friend's own, from inside friend_to, because InvitableMembers compares it with
    // the ids of present members.
    person.id = json::ReadInt(friend_to.value(QLatin1String("id")));
    person.nickname =
        remark_name.isEmpty() ? json::ReadString(friend_to.value(QLatin1String("nickname"))) : remark_name;
    person.portrait_qc = json::ReadString(friend_to.value(QLatin1String("portrait_qc")));
    return person;
}

QVector<VLGroupMember> InvitableMembers(const QVector<VLGroupMember>& people, const QSet<int>& present_ids)
{
    QVector<VLGroupMember> invitable;
    for (const VLGroupMember& person : people) {
        if (!present_ids.contains(person.id)) {
            invitable.append(person);
        }
    }
    return invitable;
}

QVector<VLGroupMember> FilterByName(const QVector<VLGroupMember>& people, const QString& text)
{
    QVector<VLGroupMember> shown;
    for (const VLGroupMember& person : people) {
        if (person.nickname.contains(text, Qt::CaseSensitive)) {
            shown.append(person);
        }
    }
    return shown;
}

}  // namespace member_rules
