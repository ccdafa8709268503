/*
 * Passes each log-out step on to the real-time client or the login code.
 */
#include "mainwindow/SessionHooks.h"

#include "login/LoginForm.h"
#include "login/LoginWindows.h"
#include "realtime/VLSocketClient.h"

void DisconnectRealtimeClient()
{
    VLSocketClient::instance()->Disconnect();
}

QWidget* OpenLoginWindowAfterLogout()
{
    return OpenLoginForm();
}
