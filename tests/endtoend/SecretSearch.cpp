/*
 * Looks for known secret values in bytes and in whole folders of files. FindSecretsInFiles() reads
 * each file and hands it to FindSecrets(), which tries each form that EncodedForms() makes of a
 * secret. A finding names the place, the kind of secret and the encoding, but not the value, so
 * the report itself leaks nothing.
 */
#include "SecretSearch.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QStandardPaths>
#include <QUrl>

namespace endtoend {

namespace {

// Keeps only the first of equal forms, so that one hit is not reported under two names.
void AddForm(QList<SecretForm>* forms, const QString& encoding, const QByteArray& bytes)
{
    for (const SecretForm& form : qAsConst(*forms)) {
        if (form.bytes == bytes)
            return;
    }
    forms->append({encoding, bytes});
}

// Padding may be dropped where a value is stored; without it the form matches both ways.
QByteArray WithoutPadding(QByteArray base64)
{
    while (base64.endsWith('='))
        base64.chop(1);
    return base64;
}

}  // namespace

// "demo123456" gives four forms, not six: percent-encoding leaves it unchanged, and its base64,
// ZGVtbzEyMzQ1Ng once the two "=" are cut, is the same in the URL-safe alphabet.
QList<SecretForm> EncodedForms(const QByteArray& secret)
{
    QList<SecretForm> forms;
    AddForm(&forms, QStringLiteral("as it is"), secret);
    AddForm(&forms, QStringLiteral("percent-encoded"), QUrl::toPercentEncoding(QString::fromUtf8(secret)));
    AddForm(&forms, QStringLiteral("base64"), WithoutPadding(secret.toBase64()));
    AddForm(&forms, QStringLiteral("URL-safe base64"),
            WithoutPadding(secret.toBase64(QByteArray::Base64UrlEncoding)));
    AddForm(&forms, QStringLiteral("hexadecimal"), secret.toHex());
    AddForm(&forms, QStringLiteral("upper-case hexadecimal"), secret.toHex().toUpper());
    return forms;
}

QStringList FindSecrets(const QByteArray& text, const QString& where, const QList<Secret>& secrets)
{
    QStringList found;
    for (const Secret& secret : secrets) {
        // Any text contains the empty string, so an empty value would be found everywhere.
        if (secret.value.isEmpty())
            continue;
        for (const SecretForm& form : EncodedForms(secret.value)) {
            if (text.contains(form.bytes))
                found.append(QStringLiteral("%1: %2 %3").arg(where, secret.kind, form.encoding));
        }
    }
    return found;
}

QList<Secret> RoadSecrets(const QJsonObject& issued)
{
    // The password the scripted user types; the platform does not list it, so it is added here.
    QList<Secret> secrets{{QStringLiteral("password"), QByteArrayLiteral("demo123456")}};
    const QList<QPair<QString, QString>> kinds{
        {QStringLiteral("session_ids"), QStringLiteral("session id")},
        {QStringLiteral("csrf_tokens"), QStringLiteral("CSRF token")},
        {QStringLiteral("upload_tokens"), QStringLiteral("upload token")},
        {QStringLiteral("push_addresses"), QStringLiteral("push address")},
        {QStringLiteral("qr_login_ids"), QStringLiteral("QR login id")}};
    for (const auto& kind : kinds) {
        // A kind missing from `issued` reads as an empty array and adds nothing; callers that need
        // a kind must check for it themselves.
        for (const QJsonValue& value : issued.value(kind.first).toArray())
            secrets.append({kind.second, value.toString().toUtf8()});
    }
    return secrets;
}

QStringList ClientFolders()
{
    return {QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
            QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)};
}

QStringList FindSecretsInFiles(const QStringList& folders, const QString& base, const QList<Secret>& secrets)
{
    QStringList found;
    const QDir relative(base);
    for (const QString& folder : folders) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                // An unreadable file counts as a finding, so it cannot pass as one without
                // secrets.
                found.append(relative.relativeFilePath(path) + QStringLiteral(": cannot be read"));
                continue;
            }
            found += FindSecrets(file.readAll(), relative.relativeFilePath(path), secrets);
        }
    }
    return found;
}

}  // namespace endtoend
