#pragma once

#include <QJsonArray>
#include <QString>

// The last organisation-list and followed-circle-list replies, kept in the
// application's settings (group "org_group_list") so that the circle lists
// appear at once at start and an unchanged reply causes no rebuild. The login
// window removes the group after an interactive login.
namespace org_group_list {

const QString kGroup = QStringLiteral("org_group_list");
const QString kOrganizationListKey = QStringLiteral("organization_list");
const QString kGroupListKey = QStringLiteral("group_list");

bool Exists();
bool HasKey(const QString& key);
// The stored array; a missing key or a value that is not a JSON array reads
// as an empty array.
QJsonArray Read(const QString& key);
// Stores the array as indented JSON text.
void Write(const QString& key, const QJsonArray& array);
// Removes the first followed entry of type "group" with that favo id.
void RemoveFavo(int favo_id);

}  // namespace org_group_list
