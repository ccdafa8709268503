#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>

// Short entry of an organisation's circle list.
struct VLGroupInfo {
    VLGroupInfo() = default;
    explicit VLGroupInfo(const QJsonObject& json);

    int id = 0;
    QString name;
    QString description;
    QString portrait_qc;
    int owner = 0;  // "owner"."id"
};

Q_DECLARE_METATYPE(VLGroupInfo)
