#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

// Keeps secrets (the session id and CSRF token, the database password) in the
// system secret store. Where none answers within a short bound, or off the GUI thread, the
// value stays under the same key of the given settings group, and the
// settings file is made readable by its owner alone. A store that failed once
// is not asked again in this process.
namespace secret_store {

// `settings` is positioned in the group that holds the keys ("userinfo",
// "database").
void Write(QSettings& settings, const QString& key, const QVariant& value);
// Empty when neither the secret store nor the settings hold a value.
QVariant Read(QSettings& settings, const QString& key);
void Remove(QSettings& settings, const QString& key);

// Makes the settings file private (mode 0600), creating it when missing.
void RestrictSettingsFile(const QSettings& settings);

// The wait for one answer of the secret store, in milliseconds.
constexpr int kStoreBoundMs = 1500;

}  // namespace secret_store
