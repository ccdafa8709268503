#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The application/x-www-form-urlencoded serialisation of an object's pairs,
// in key order, used for query strings and form bodies alike: UTF-8 bytes,
// ASCII letters, digits and "*-._" as they are, space as "+", every other
// byte as "%XX" (upper-case hex). A value that is not a text is written empty.
QByteArray EncodeFormPairs(const QJsonObject& pairs);
QByteArray EncodeFormComponent(const QString& text);
