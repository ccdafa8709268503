/*
 * Creates the login and main windows, hands each to the shared helper before showing it, and
 * starts or ends the real-time connection for a user.
 */
#include "app/WindowSwitching.h"

#include "login/LoginForm.h"
#include "mainwindow/MainForm.h"
#include "model/VLUserInfo.h"
#include "realtime/VLSocketClient.h"
#include "realtime/store/DatabaseManager.h"
#include "widgets/WidgetAccessHelper.h"

LoginForm* OpenLoginForm()
{
    auto* form = new LoginForm();
    WidgetAccessHelper::instance()->SetLoginForm(form);
    form->showMaximized();
    return form;
}

QWidget* OpenMainForm()
{
    auto* form = new MainForm();
    WidgetAccessHelper::instance()->SetMainForm(form);
    form->showMaximized();
    return form;
}

void ConnectRealtimeClient(const VLUserInfo& user)
{
    // The store is set before connecting, so it is in place once the connection begins.
    VLSocketClient::instance()->SetChatResultStore(DatabaseManager::instance());
    VLSocketClient::instance()->Connect(user.id, user.sessionid.toStdString());
}

void DisconnectRealtimeClient()
{
    VLSocketClient::instance()->Disconnect();
}
