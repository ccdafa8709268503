#pragma once

#include <QString>

// The display values of notice rows: other users' nicknames and portrait
// addresses, circle names and activity lines, keyed by the decimal id. They
// are kept in memory for the logged-in user and, like the notices, in the
// encrypted local store (never in the settings file), and they are cleared
// with the user's session at log-out. The store's copy is loaded when the
// notice list is built, before its first page is asked for.
namespace notice_cache {

const QString kUserNickname = QStringLiteral("user_nickname");
const QString kUserPortrait = QStringLiteral("user_portrait_qc");
const QString kGroupName = QStringLiteral("group_name");
const QString kActivityText = QStringLiteral("activity_text");

// Asks the store for the logged-in user's values, once per user; the answer
// comes before any page of notices asked for later.
void Prepare();
// Empty when nothing is kept for the id.
QString Read(const QString& group, int id);
// Keeps the value only when it differs from the kept one; true when it did.
bool WriteIfChanged(const QString& group, int id, const QString& value);

}  // namespace notice_cache
