#include "LoginWindows.h"

#include "LoginForm.h"
#include "VLUserInfo.h"
#include "app/WidgetAccessHelper.h"
#include "realtime/VLSocketClient.h"

LoginForm* OpenLoginForm()
{
    auto* form = new LoginForm();
    WidgetAccessHelper::instance()->SetLoginForm(form);
    form->showMaximized();
    return form;
}

QWidget* OpenMainForm()
{
    // The main window comes with its own part; until then no window opens.
    return nullptr;
}

void ConnectRealtimeClient(const VLUserInfo& user)
{
    VLSocketClient::instance()->Connect(user.id, user.sessionid.toStdString());
}
