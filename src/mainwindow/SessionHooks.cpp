#include "mainwindow/SessionHooks.h"

#include "realtime/VLSocketClient.h"

void DisconnectRealtimeClient()
{
    VLSocketClient::instance()->Disconnect();
}

QWidget* OpenLoginWindowAfterLogout()
{
    // Filled in by the login window's part: return OpenLoginForm() (login/LoginWindows.h).
    return nullptr;
}
