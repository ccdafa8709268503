#pragma once

#include "model/VLOrgMember.h"
#include "model/VLOrganization.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

// A user's session and profile; for the logged-in user the process-wide
// record of CurrentUserInfo.h. `sessionid` and `csrftoken` are secrets: never
// log them.
struct VLUserInfo {
    VLUserInfo() = default;
    // A profile of any user from a user object of the API: id, nickname,
    // portrait and portrait_qc; every other field keeps its default.
    explicit VLUserInfo(const QJsonObject& user);

    void SetOrganization(const VLOrganization& organization) { this->organization = organization; }
    void SetOrgMember(const VLOrgMember& org_member) { this->org_member = org_member; }

    QString sessionid;
    QString csrftoken;
    QDateTime expiration_date;
    int id = 0;  // 0: nobody
    QString nickname;
    bool notify_social_msg = false;
    QString phone;
    QString portrait;
    QString portrait_qc;
    int privacy = 0;
    QString realname;
    VLOrganization organization;
    VLOrgMember org_member;
};
