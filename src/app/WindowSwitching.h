#pragma once

struct VLUserInfo;
class LoginForm;
class QWidget;

// The one place where the login window and the main window replace each
// other: start-up, a completed login and the return after log-out all go
// through here, so the login window and the main window never include each
// other.

// A new login window with no parent, registered with WidgetAccessHelper and
// shown maximised. It deletes itself when closed.
LoginForm* OpenLoginForm();

// The main window for the user just saved, registered with WidgetAccessHelper
// and shown maximised.
QWidget* OpenMainForm();

// Connects the real-time client for the user with the session id saved for
// them.
void ConnectRealtimeClient(const VLUserInfo& user);

// Closes both real-time connections and removes their handlers (log-out).
void DisconnectRealtimeClient();
