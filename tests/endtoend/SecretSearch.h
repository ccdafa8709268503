#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace endtoend {

// A value that must be found neither in a log nor, in the clear, in a file.
struct Secret {
    QString kind;  // "session id", "password", ...
    QByteArray value;
};

// One way a secret may be written out.
struct SecretForm {
    QString encoding;  // "as it is", "percent-encoded", "base64", ...
    QByteArray bytes;
};

// The secret as it is, percent-encoded, in base64 (standard and URL-safe,
// padding dropped, so it is found inside longer text) and in hexadecimal (both
// cases). Forms that equal an earlier one are left out.
QList<SecretForm> EncodedForms(const QByteArray& secret);

// "<where>: <kind> <encoding>" for every form of every secret that `text`
// holds.
QStringList FindSecrets(const QByteArray& text, const QString& where, const QList<Secret>& secrets);

// The password of the demo account, and what the platform reports to have
// handed out (GET /demo/issued): session ids, CSRF tokens, upload tokens,
// push addresses and QR-code login ids.
QList<Secret> RoadSecrets(const QJsonObject& issued);

// The client's settings, data and cache folders.
QStringList ClientFolders();

// FindSecrets over every regular file below the folders, at any depth, hidden
// ones included; each file is named by its path relative to `base`.
QStringList FindSecretsInFiles(const QStringList& folders, const QString& base, const QList<Secret>& secrets);

}  // namespace endtoend
