#pragma once

#include "model/VLOrgMember.h"
#include "model/VLOrganization.h"
#include "model/VLUserInfo.h"

#include <QJsonArray>
#include <QList>
#include <QNetworkCookie>
#include <QString>

// The logged-in user's session and profile: one process-wide record, saved in
// the settings group "userinfo" (the session secrets in the system secret
// store, see session/SecretStore.h). The record is guarded, so the real-time
// client may read it from its network thread; it is written on the GUI thread.

// A copy of the record; loads the saved session first while nobody is logged in.
VLUserInfo GetCurrentUserInfo();
// Reads the saved session, when the group "userinfo" exists.
void LoadCurrentUserInfo();
// From the organisation-list reply, whose first element is the user's
// membership: the profile, the organisation and the membership. The session
// fields stay as they are.
void SaveCurrentUserInfo(const QJsonArray& organisations);
void SaveSessionCookies(const QList<QNetworkCookie>& cookies);
void SaveCsrftokenCookie(const QNetworkCookie& cookie);
void SaveSessionid(const QString& sessionid);
void SwitchCurrentUserOrganization(const VLOrgMember& member, const VLOrganization& organization);
void UpdateCurrentUserOrganization(const VLOrganization& organization);
// After log-out: a default record, and every key of "userinfo" but
// "organization" removed.
void ClearCurrentUserInfo();
