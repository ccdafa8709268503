#pragma once

#include <QDataStream>
#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QVector>

// One user's membership in an organisation. Kept in the saved session through
// its stream form, whose layout stored sessions rely on.
struct VLOrgMember {
    VLOrgMember() = default;
    // Note: a JSON object without "type" gives type 0, not the default 3.
    explicit VLOrgMember(const QJsonObject& json);
    // An entry of a member being imported by phone number.
    VLOrgMember(const QString& phone, const QString& name, const QString& portrait_qc);

    int id = 0;
    int user = 0;
    QString portrait_qc;
    QString phone;
    int organization = 0;
    int type = 3;  // 1 and 2 administrators, 3 ordinary member
    QString name;
    QString department;
    QString title;
};

QDataStream& operator<<(QDataStream& out, const VLOrgMember& member);
QDataStream& operator>>(QDataStream& in, VLOrgMember& member);

Q_DECLARE_METATYPE(VLOrgMember)
