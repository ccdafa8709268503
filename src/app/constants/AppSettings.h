#pragma once

#include <QString>

// Values of the application's settings that are not server addresses (those
// are in ServerSettings). Read on each call, so a test may change them.

// Password of the local encrypted database: setting "database/password". The
// built-in default is the password existing databases were created with, so an
// installation without the setting keeps opening its file. Never log it.
QString DatabasePassword();

// Absolute URL of the mobile-app download page on the web application's host.
QString AppDownloadPageUrl();

// Absolute URL of the user agreement on the maker's site.
QString UserAgreementUrl();
