#pragma once

#include <QSqlDatabase>

// The format of the local store, kept in SQLite's user_version. Files of
// earlier releases carry no version (0) and hold the two tables as those
// releases made them; each later format is reached by one migration step.
// A file of a newer format than this program knows is left untouched.
constexpr int kCurrentStoreFormat = 1;

// The file's format, or -1 when it cannot be read.
int ReadStoreFormat(QSqlDatabase database);

bool WriteStoreFormat(QSqlDatabase database, int format);
