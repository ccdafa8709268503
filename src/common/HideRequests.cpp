/*
 * Emits the hide signals one after another on the shared hub, without asking which forms are open.
 */
#include "common/HideRequests.h"

#include "common/SignalForwarder.h"

void EmitHideRequests()
{
    SignalForwarder* hub = SignalForwarder::instance();
    emit hub->HideGroupSearchResultListForm();
    emit hub->HideMessageDetailForm();
    emit hub->HideCheckOrgInfoForm();
    emit hub->HideCreateGroupForm();
    emit hub->HideImportMemberForm();
}
