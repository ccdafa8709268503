#pragma once

#include <QDateTime>

struct VLUserInfo;

// The last steps of start-up: the saved session decides between an automatic
// login and the login window.

// A saved session logs in by itself when it names a user, carries a session
// id and has not expired at `now`.
bool IsSessionValidForAutoLogin(const VLUserInfo& session, const QDateTime& now);

// With a valid saved session: installs its cookies, asks for the user's
// organisation list and shows nothing until the reply; the reply opens the
// main window (and connects the real-time client) or, on any failure or an
// empty list, the login window. Without one: the login window at once.
void ShowFirstWindow();
