#pragma once

#include "VLFavoGroupDetail.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVector>

// A circle as it appears in the user's followed list.
struct VLFavoGroup {
    VLFavoGroup() = default;
    explicit VLFavoGroup(const QJsonObject& json);

    int organization = 0;  // 0 when "organization" is not an object
    int id = 0;
    QString name;
    QString description;
    QString type;
    int owner = 0;  // owner's user id
    int join_mode = 0;
    int mode = 0;
    bool activity_shareable = false;
    QStringList show_images_qc;  // showcase image URLs, in order
    QString background_qc;
    QString portrait_qc;
};

// One entry of the user's followed list.
struct VLFavo {
    VLFavo() = default;
    explicit VLFavo(const QJsonObject& json);

    // Refreshes the entry's circle from a detail reply; the circle id and its
    // showcase images stay (the detail has none).
    void SetGroupDetail(const VLFavoGroupDetail& detail);

    int id = 0;
    QString type;  // "group" for a circle
    bool folded = false;
    int weight = 0;
    int target = 0;
    QString top_at;
    QString update_at;
    VLFavoGroup entity;  // read only when `type` is "group"
};

Q_DECLARE_METATYPE(VLFavoGroup)
Q_DECLARE_METATYPE(VLFavo)
