#pragma once

#include <QByteArray>
#include <QString>

// The English abbreviation of a group event and the registration link made
// from it.

// ASCII letters, digits and underscores, at least one.
bool IsWellFormedEventAbbr(const QString& abbr);

// root + "kqevent/" + abbreviation + "/register/"; root ends in "/".
QString GroupEventRegistrationLink(const QString& root, const QString& abbr);

// The abbreviation check's answer: "used" of the reply object; a body that is
// not an object or has no "used" counts as taken.
bool ReadEventAbbrUsed(const QByteArray& body);
