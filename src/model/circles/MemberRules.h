#pragma once

#include "model/VLFavoGroupDetail.h"
#include "model/VLGroupMemberEntry.h"
#include "model/VLOrgMember.h"

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QVector>

// Who may do what in a circle's member list, and who may be invited.
namespace member_rules {

// The organisation's main circle: its members are managed with the
// organisation's, not in the circle.
bool IsMainCircle(const VLFavoGroupDetail& detail);

// Only the owner removes members, and not in the main circle.
bool MayRemoveMembers(const VLFavoGroupDetail& detail, int user_id);

// The entries whose alias contains the text (case-sensitive), in order; all
// of them for an empty text.
QVector<VLGroupMemberEntry> FilterByAlias(const QVector<VLGroupMemberEntry>& entries, const QString& text);

// Candidates of an invitation, as the picker shows them.
VLGroupMember FromOrgMember(const VLOrgMember& member);
// A friend of "kqfriend-mine/": shown under the remark name when there is one.
VLGroupMember FromFriend(const QJsonObject& entry);

// The people who are not present members, in order. Nobody else is left
// out: a person listed twice stays twice.
QVector<VLGroupMember> InvitableMembers(const QVector<VLGroupMember>& people, const QSet<int>& present_ids);

// The people whose name contains the text (case-sensitive), in order.
QVector<VLGroupMember> FilterByName(const QVector<VLGroupMember>& people, const QString& text);

}  // namespace member_rules
