#include "LoginWindows.h"

#include "LoginForm.h"
#include "VLUserInfo.h"
#include "app/WidgetAccessHelper.h"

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

void ConnectRealtimeClient(const VLUserInfo&)
{
    // The real-time client comes with its own part; until then nothing connects.
}
