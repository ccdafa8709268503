#pragma once

class QWidget;

// The two steps of a log-out that belong to other parts of the client. Each
// is the one place that calls into that part.

// Closes both real-time connections and removes their handlers.
void DisconnectRealtimeClient();

// Opens the login window after a log-out: a new LoginForm without parent,
// registered with WidgetAccessHelper::SetLoginForm and shown maximised.
// Returns it, or null while the client has no login window yet; the main
// window then closes anyway and the program ends with it.
QWidget* OpenLoginWindowAfterLogout();
