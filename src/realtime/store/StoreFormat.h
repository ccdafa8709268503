#pragma once

#include <QSqlDatabase>

// The format of the local store, kept in SQLite's user_version. Files of
// earlier releases carry no version (0) and hold the two tables as those
// releases made them; each later format is reached by one migration step.
// A file of a newer format than this program knows is left untouched.
//   1: the format is recorded.
//   2: send dates are the server's instants; earlier formats stored them
//      eight hours late.
//   3: the display values of notice rows (other users' names and portraits,
//      circle names, activity lines) are kept here, per user, instead of in
//      clear text in the settings file.
//   4: a notice is stored once per user (a unique index over what tells
//      notices apart); the copies that earlier releases stored of a notice
//      the server sent again are folded into its first row.
//   5: the comment, like or activity id of a notice is kept whole beside the
//      low 32 bits of the record's field, and the unique index holds it, so
//      two comments whose ids share their low bits are two notices.
constexpr int kCurrentStoreFormat = 5;

// The file's format, or -1 when it cannot be read.
int ReadStoreFormat(QSqlDatabase database);

bool WriteStoreFormat(QSqlDatabase database, int format);

// Brings a file of an earlier format, whose tables exist, to the current one:
// every step and the new format in one transaction, so a failure leaves the
// file as it was.
bool MigrateStore(QSqlDatabase database, int format);
