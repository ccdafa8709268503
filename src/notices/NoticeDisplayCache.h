#pragma once

#include <QString>

// The display caches of notice rows in the application settings: one group
// per kind, keyed by the decimal id, string values, never removed.
namespace notice_cache {

const QString kUserNickname = QStringLiteral("user_nickname");
const QString kUserPortrait = QStringLiteral("user_portrait_qc");
const QString kGroupName = QStringLiteral("group_name");
const QString kActivityText = QStringLiteral("activity_text");

// Empty when the group holds nothing for the id.
QString Read(const QString& group, int id);
// Writes the value only when it differs from the stored one; true when it
// did (the settings file is not touched otherwise).
bool WriteIfChanged(const QString& group, int id, const QString& value);

}  // namespace notice_cache
