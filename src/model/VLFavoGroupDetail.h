/*
 * Holds a circle's full description, with its organisation and owner as nested records rather than
 * ids. The defaults describe a circle about which nothing is known: ids and counts 0, flags false.
 */
#pragma once

#include "VLOrganization.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>

// Short profile of a circle member or owner.
struct VLGroupMember {
    VLGroupMember() = default;
    explicit VLGroupMember(const QJsonObject& json);

    int id = 0;
    QString nickname;
    QString portrait;
    QString portrait_qc;
};

// The full description of one circle (the circle detail reply).
struct VLFavoGroupDetail {
    VLFavoGroupDetail() = default;
    explicit VLFavoGroupDetail(const QJsonObject& json);

    VLOrganization organization;
    int id = 0;
    QString name;
    QString description;
    QString type;
    // A whole profile, where VLFavoGroup keeps just the owner's id.
    VLGroupMember owner;
    int join_mode = 0;
    int mode = 0;
    bool activity_shareable = false;
    QString background_qc;
    QString portrait_qc;
    int activity_count = 0;
    int member_count = 0;
    bool is_member = false;
    // Read as an integer, unlike the flags beside it.
    int liked = 0;
    bool id_queriable = false;
    QString share_slogan;
    QString tags;
    bool visible = false;
};

Q_DECLARE_METATYPE(VLGroupMember)
Q_DECLARE_METATYPE(VLFavoGroupDetail)
