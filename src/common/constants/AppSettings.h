#pragma once

#include <QString>

// Values of the application's settings that are not server addresses (those
// are in ServerSettings). Read on each call, so a test may change them.

// Keys of the database password, in the settings group kDatabaseSettingsGroup.
const QString kDatabaseSettingsGroup = QStringLiteral("database");
const QString kDatabasePasswordKey = QStringLiteral("password");
const QString kInstallationPasswordKey = QStringLiteral("installation_password");

// Password of the local encrypted database. The setting "database/password"
// wins when it is present. Otherwise the password of this installation: 29
// random printable ASCII characters, made on first use and kept in the system
// secret store under "database/installation_password" (or, where no store
// answers, under that key of the owner-only settings file). The store is asked
// only on the GUI thread, so the first call must come from there (the database
// manager's constructor makes it); later calls on any thread give the same
// value. Empty when it could not be resolved; then `unavailable`, when given,
// tells whether it lives in a secret store that did not answer (no new one is
// made then). Never log it.
QString DatabasePassword(bool* unavailable = nullptr);

// The whole number under `key` (a "group/name" path) of the client's
// settings; `fallback` when it is absent or not a positive whole number.
qint64 PositiveSetting(const QString& key, qint64 fallback);

// The longest wait, in milliseconds, for a request of the login road
// (start-up's automatic login, every request of the login window, log-out):
// the setting "network/login_bound_ms", 20000 when it is absent or not a
// positive whole number.
int LoginRoadBoundMs();

// How long any request to the platform or its storage may go without moving
// a byte before it is aborted (the API client's requests, image and file
// downloads, uploads): the setting "network/idle_bound_ms", 30000 when it is
// absent or not a positive whole number. An aborted request fails like any
// other, so the form that sent it shows its failure text.
int RequestIdleBoundMs();

// The longest any request of the API client may take in whole, however
// steadily its reply moves (a reply that trickles in a byte at a time never
// meets the idle bound): the setting "network/request_bound_ms", 60000 when
// it is absent or not a positive whole number. Image and file downloads and
// uploads have the idle bound alone; the login road's shorter bound comes
// first on its requests.
int RequestWholeBoundMs();

// Absolute URL of the mobile-app download page on the web application's host.
QString AppDownloadPageUrl();

// Absolute URL of the user agreement on the maker's site.
QString UserAgreementUrl();
