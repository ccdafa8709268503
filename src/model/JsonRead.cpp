#include "JsonRead.h"

#include <cmath>

namespace json {

int ReadInt(const QJsonValue& value)
{
    return value.toInt(0);
}

qint64 ReadInt64(const QJsonValue& value)
{
    if (!value.isDouble())
        return 0;
    // Integers of the JSON text keep their exact 64-bit value in the variant;
    // only doubles that are whole and in range are taken otherwise.
    const QVariant variant = value.toVariant();
    if (variant.userType() == QMetaType::LongLong)
        return variant.toLongLong();
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::trunc(number) != number)
        return 0;
    if (number < -9223372036854775808.0 || number >= 9223372036854775808.0)
        return 0;
    return static_cast<qint64>(number);
}

bool ReadBool(const QJsonValue& value)
{
    return value.toBool(false);
}

QString ReadString(const QJsonValue& value)
{
    return value.toString();
}

QJsonObject ReadObject(const QJsonValue& value)
{
    return value.toObject();
}

QJsonArray ReadArray(const QJsonValue& value)
{
    return value.toArray();
}

}  // namespace json
