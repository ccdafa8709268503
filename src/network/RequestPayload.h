#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVector>

#include <initializer_list>
#include <utility>

// Small builders shared by the request methods.
namespace payload {

inline QString Decimal(qint64 number)
{
    return QString::number(number);
}

inline QString IdPath(qint64 id)
{
    return QString::number(id) + QLatin1Char('/');
}

inline QJsonArray IntArray(const QVector<int>& numbers)
{
    QJsonArray array;
    for (int number : numbers)
        array.append(number);
    return array;
}

// An object of text values, for queries and form bodies.
inline QJsonObject Texts(std::initializer_list<std::pair<const char*, QString>> pairs)
{
    QJsonObject object;
    for (const auto& pair : pairs)
        object.insert(QLatin1String(pair.first), pair.second);
    return object;
}

// "at_all", and "at_list" only when not everybody is mentioned.
inline void AddMentions(QJsonObject& object, bool at_all, const QVector<int>& at_list)
{
    object.insert(QStringLiteral("at_all"), at_all);
    if (!at_all)
        object.insert(QStringLiteral("at_list"), IntArray(at_list));
}

}  // namespace payload
