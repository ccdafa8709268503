#pragma once

#include "model/VLOrgMember.h"
#include "model/VLOrganization.h"

#include <QJsonArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVector>

// What an organisation's member list looks like and who may do what in it:
// plain rules the organisation page and the member import draw from.
namespace org_members {

// Member types: a lower number always carries more rights.
constexpr int kSuperAdministrator = 1;
constexpr int kAdministrator = 2;
constexpr int kOrdinaryMember = 3;

bool IsAdministrator(int type);
// The viewer may open a member's menu (remove, and for a super administrator
// set or cancel administrator) on a member of a higher type number.
bool CanManage(int viewer_type, int member_type);
bool CanSetAdministrator(int viewer_type);
// "超级管理员", "管理员", or nothing.
QString RoleText(int type);

// The members of a member-list reply: super administrators first, then
// administrators, then ordinary members, each group in reply order; any
// other type is left out.
QVector<VLOrgMember> OrderedByType(const QJsonArray& reply);
// The members whose name contains the text (case-sensitive); every member
// for an empty text.
QVector<VLOrgMember> NamedLike(const QVector<VLOrgMember>& members, const QString& text);

// The user's own membership in the organisation from a my-organisations
// reply, with the organisation as that reply describes it. False when the
// reply holds no entry for it: the user then has no rights there.
bool FindMembership(const QJsonArray& my_organizations, int organization_id, VLOrgMember* member,
                    VLOrganization* organization);

// The number box's text in groups of 3, 4 and 4 digits: every space dropped,
// then one before the 4th and one before the 8th character.
QString GroupedPhoneText(const QString& text);
// The 11 digits of a complete grouped number; empty while it is incomplete.
QString PhoneOfGroupedText(const QString& grouped);
// The name an entry typed by number carries until the look-up names it.
QString PlaceholderName(const QString& phone);

// The (name, phone) pairs of an import, ordered by name and, for equal
// names, by phone.
QVector<QPair<QString, QString>> BatchMembers(const QList<VLOrgMember>& chosen);

}  // namespace org_members
