/*
 * Checks an event abbreviation, builds the registration link from it and reads the server's reply
 * on whether it is in use.
 */
#include "GroupEventLink.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

bool IsWellFormedEventAbbr(const QString& abbr)
{
    // \z, unlike $, does not match before a trailing newline.
    static const QRegularExpression pattern(QStringLiteral("\\A[a-zA-Z0-9_]+\\z"));
    return pattern.match(abbr).hasMatch();
}

QString GroupEventRegistrationLink(const QString& root, const QString& abbr)
{
    return root + QLatin1String("kqevent/") + abbr + QLatin1String("/register/");
}

bool ReadEventAbbrUsed(const QByteArray& body)
{
    return QJsonDocument::fromJson(body).object().value(QLatin1String("used")).toBool(true);
}
