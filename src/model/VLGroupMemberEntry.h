#pragma once

#include "VLFavoGroupDetail.h"

#include <QJsonObject>
#include <QString>

// One element of a circle's member list: the membership (whose id removes the
// member), the member's name in the circle and the member.
struct VLGroupMemberEntry {
    VLGroupMemberEntry() = default;
    explicit VLGroupMemberEntry(const QJsonObject& json);

    int id = 0;  // membership id
    QString alias;
    VLGroupMember member;
};
