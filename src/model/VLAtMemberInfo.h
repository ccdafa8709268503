#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>

// A member that can be mentioned in a circle.
struct VLAtMemberInfo {
    VLAtMemberInfo() = default;
    explicit VLAtMemberInfo(const QJsonObject& json);

    int member = 0;  // the member's user id
    QString portrait_qc;
    QString alias;
};

Q_DECLARE_METATYPE(VLAtMemberInfo)
