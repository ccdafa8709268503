#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

// Keeps secrets (the session id and CSRF token, the database password) in the
// system secret store. Where none answers within a short bound, or off the GUI
// thread, the value stays under the same key of the given settings group, and
// the settings file is made readable by its owner alone. A store that failed
// once is not asked again in this process.
//
// The settings remember (group "secret_store", without the value) which
// secrets live in the store, so that a store that does not answer is told
// apart from a secret that was never made: such a secret is "unavailable",
// and a caller must not make a new one in its place. The first read of such a
// secret in a process waits longer for the store (kStartupStoreBoundMs).
//
// A copy in the settings file and one in the store are reconciled when the
// store answers: the file copy is the newer (every write the store accepts
// removes it, so it exists only when a later write found the store silent),
// so it moves into the store and is deleted from the file.
namespace secret_store {

// `settings` is positioned in the group that holds the keys ("userinfo",
// "database").
void Write(QSettings& settings, const QString& key, const QVariant& value);
// Empty when neither the secret store nor the settings hold a value; then
// `unavailable`, when given, tells whether the secret lives in a store that
// did not answer.
QVariant Read(QSettings& settings, const QString& key, bool* unavailable = nullptr);
void Remove(QSettings& settings, const QString& key);

// Makes the settings file private (mode 0600), creating it when missing.
void RestrictSettingsFile(const QSettings& settings);

// Ends the thread that runs the store's jobs; at exit, while the application
// object still exists (its destruction calls it otherwise).
void Shutdown();

// The wait for one answer of the secret store, in milliseconds, and the longer
// wait of the first read of a secret that lives there.
constexpr int kStoreBoundMs = 1500;
constexpr int kStartupStoreBoundMs = 10000;

}  // namespace secret_store
