/*
 * Converts values both ways between QVariant and SQLite's storage classes, and suggests a Qt type
 * for a declared column type. Reading goes by the type of the stored value, not of the column; the
 * declared type matters only for NULL and for the column descriptions of a result. Booleans are
 * written as 0 or 1 and dates and times as text, so they read back as numbers and strings that the
 * caller has to convert.
 */
#include "SqlCipherValues.h"

#include <QDateTime>

#include <sqlite3.h>
#include <limits>

// Converting to UTC first gives one form for every zone: 14:00 at UTC+02:00 becomes 12:00:00.000Z.
QString SqlCipherDateTimeText(const QDateTime& date_time)
{
    return date_time.toUTC().toString(Qt::ISODateWithMs);
}

namespace {

// The size is in bytes without the terminating null, so 3 UTF-16 units pass 6. SQLITE_TRANSIENT
// makes SQLite copy the text, which callers need as they pass temporaries.
int BindText(sqlite3_stmt* statement, int index, const QString& text)
{
    return sqlite3_bind_text16(statement, index, text.utf16(), text.size() * int(sizeof(QChar)),
                               SQLITE_TRANSIENT);
}

}  // namespace

int BindSqlCipherValue(sqlite3_stmt* statement, int index, const QVariant& value)
{
    // A variant that has a type but a null value is stored as NULL too, so the switch below sees
    // only real values.
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(statement, index);
    switch (value.userType()) {
        case QMetaType::Bool:
            return sqlite3_bind_int(statement, index, value.toBool() ? 1 : 0);
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
            return sqlite3_bind_int64(statement, index, value.toLongLong());
        case QMetaType::ULong:
        case QMetaType::ULongLong: {
            const qulonglong number = value.toULongLong();
            // SQLite integers are signed: 9223372036854775808 is one too large and would otherwise
            // be stored as a negative number.
            if (number > qulonglong(std::numeric_limits<qint64>::max()))
                return SQLITE_RANGE;
            return sqlite3_bind_int64(statement, index, qint64(number));
        }
        case QMetaType::Float:
        case QMetaType::Double:
            return sqlite3_bind_double(statement, index, value.toDouble());
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            return sqlite3_bind_blob(statement, index, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
        }
        case QMetaType::QDateTime:
            return BindText(statement, index, SqlCipherDateTimeText(value.toDateTime()));
        case QMetaType::QDate:
            return BindText(statement, index, value.toDate().toString(Qt::ISODate));
        case QMetaType::QTime:
            return BindText(statement, index, value.toTime().toString(Qt::ISODateWithMs));
        case QMetaType::QString:
            return BindText(statement, index, value.toString());
        default:
            // Other types are stored as their text when Qt can convert them; the rest is refused,
            // so that no value is lost unnoticed.
            if (value.canConvert<QString>())
                return BindText(statement, index, value.toString());
            return SQLITE_MISMATCH;
    }
}

QVariant ReadSqlCipherColumn(sqlite3_stmt* statement, int column, QSql::NumericalPrecisionPolicy policy)
{
    // The type must be asked first, since the calls that fetch a value may convert it in place.
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER: {
            const qint64 number = sqlite3_column_int64(statement, column);
            // Text keeps every digit, whatever number type the caller uses later.
            if (policy == QSql::HighPrecision)
                return QString::number(number);
            if (policy == QSql::LowPrecisionInt32)
                return int(number);
            // Whole numbers stay 64-bit integers under LowPrecisionDouble as well.
            return qlonglong(number);
        }
        case SQLITE_FLOAT: {
            const double number = sqlite3_column_double(statement, column);
            switch (policy) {
                case QSql::HighPrecision:
                    // 17 significant digits are enough to get the same double back.
                    return QString::number(number, 'g', 17);
                case QSql::LowPrecisionInt32:
                    return int(number);
                case QSql::LowPrecisionInt64:
                    return qlonglong(number);
                default:
                    return number;
            }
        }
        case SQLITE_NULL:
            // The null value still carries the column's suggested type; an expression without a
            // declared type gives a null string.
            return QVariant(int(SqlCipherDeclaredType(sqlite3_column_decltype(statement, column))), nullptr);
        case SQLITE_BLOB: {
            const void* bytes = sqlite3_column_blob(statement, column);
            return QByteArray(static_cast<const char*>(bytes), sqlite3_column_bytes(statement, column));
        }
        default: {
            // Fetching the text first converts it to UTF-16, and the byte count then refers to
            // that form: 6 bytes are 3 QChars.
            const void* text = sqlite3_column_text16(statement, column);
            const int size = sqlite3_column_bytes16(statement, column) / int(sizeof(QChar));
            return QString(static_cast<const QChar*>(text), size);
        }
    }
}

// The order of the tests decides names that match twice: "charint" is an integer because "int" is
// tested before "char".
QMetaType::Type SqlCipherDeclaredType(const char* declared_type)
{
    const QByteArray type = QByteArray(declared_type).toLower();
    // SQLite's own affinity rules, plus the names Qt code declares for bool
    // and date-time columns.
    if (type.contains("bool"))
        return QMetaType::Bool;
    if (type.contains("int"))
        return QMetaType::LongLong;
    if (type.contains("char") || type.contains("clob") || type.contains("text"))
        return QMetaType::QString;
    if (type.contains("blob"))
        return QMetaType::QByteArray;
    if (type.contains("real") || type.contains("floa") || type.contains("doub"))
        return QMetaType::Double;
    // Reached by "datetime" and "numeric", and by a null declared type, which becomes an empty
    // array.
    return QMetaType::QString;
}
