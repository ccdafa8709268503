#pragma once

struct VLUserInfo;
class LoginForm;
class QWidget;

// The two windows that replace each other around a login, opened the same
// way by start-up, by the login window and by log-out.

// A new login window with no parent, registered with WidgetAccessHelper and
// shown maximised. It deletes itself when closed.
LoginForm* OpenLoginForm();

// The main window for the user just saved, registered with WidgetAccessHelper
// and shown maximised.
QWidget* OpenMainForm();

// Connects the real-time client for the user with the session id saved for
// them.
void ConnectRealtimeClient(const VLUserInfo& user);
