#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// Readers of server JSON for the record constructors. None of them validates:
// a missing key or a value of another type gives the default, and a number
// that is not a whole value of the target width gives 0.
namespace json {

int ReadInt(const QJsonValue& value);
qint64 ReadInt64(const QJsonValue& value);
bool ReadBool(const QJsonValue& value);
QString ReadString(const QJsonValue& value);
QJsonObject ReadObject(const QJsonValue& value);
QJsonArray ReadArray(const QJsonValue& value);

}  // namespace json
