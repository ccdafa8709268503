#pragma once

#include <QSqlResult>
#include <QString>
#include <QVariant>

struct sqlite3_stmt;

// Conversions between Qt values and SQLCipher's column values.
//
// Date-times are stored as text in UTC with milliseconds
// ("yyyy-MM-ddTHH:mm:ss.zzzZ"): the text reads back through ISO 8601 parsing
// as the same instant, and texts of one form sort in chronological order.

QString SqlCipherDateTimeText(const QDateTime& date_time);

// Binds value at the 1-based index; returns SQLCipher's result code
// (SQLITE_MISMATCH for a type it cannot store, SQLITE_RANGE for an unsigned
// value beyond the signed 64-bit range).
int BindSqlCipherValue(sqlite3_stmt* statement, int index, const QVariant& value);

QVariant ReadSqlCipherColumn(sqlite3_stmt* statement, int column, QSql::NumericalPrecisionPolicy policy);

// The Qt type that a column's declared type suggests ("int", "text", "bool"...).
QMetaType::Type SqlCipherDeclaredType(const char* declared_type);
