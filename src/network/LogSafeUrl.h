#pragma once

#include <QString>
#include <QUrl>

// The URL as text for a log line: query keys stay, their values are dropped
// (login ids, typed phone numbers and e-mail addresses travel there), and so
// are user info and fragment.
QString LogSafeUrl(const QUrl& url);
