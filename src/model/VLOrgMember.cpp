/*
 * Builds organisation members from server JSON or from import data, and saves and restores them
 * through a binary stream. The two stream operators must list the same fields in the same order
 * and widths.
 */
#include "VLOrgMember.h"

#include "JsonRead.h"

VLOrgMember::VLOrgMember(const QJsonObject& json)
    : id(json::ReadInt(json.value(QLatin1String("id")))),
      type(json::ReadInt(json.value(QLatin1String("type")))),
      name(json::ReadString(json.value(QLatin1String("name")))),
      department(json::ReadString(json.value(QLatin1String("department")))),
      title(json::ReadString(json.value(QLatin1String("title"))))
{
    // The user's id, portrait and phone sit in the nested "user" object, not beside the
    // membership's own id.
    const QJsonObject user_object = json::ReadObject(json.value(QLatin1String("user")));
    user = json::ReadInt(user_object.value(QLatin1String("id")));
    portrait_qc = json::ReadString(user_object.value(QLatin1String("portrait_qc")));
    phone = json::ReadString(user_object.value(QLatin1String("phone")));

    // The server sends the organisation as a bare id or as a whole object.
    const QJsonValue org = json.value(QLatin1String("organization"));
    // Both 7 and {"id": 7} give organization 7.
    if (org.isDouble())
        organization = json::ReadInt(org);
    else
        organization = json::ReadInt(json::ReadObject(org).value(QLatin1String("id")));
}

// The ids stay 0 and type keeps its default 3, an ordinary member.
VLOrgMember::VLOrgMember(const QString& phone, const QString& name, const QString& portrait_qc)
    : portrait_qc(portrait_qc), phone(phone), name(name)
{
}

QDataStream& operator<<(QDataStream& out, const VLOrgMember& m)
{
    // qint32 fixes the stored width whatever the size of int.
    out << qint32(m.id) << qint32(m.user) << m.portrait_qc << m.phone << qint32(m.organization)
        << qint32(m.type) << m.name << m.department << m.title;
    return out;
}

QDataStream& operator>>(QDataStream& in, VLOrgMember& m)
{
    // The locals match the written width. After a short stream the numbers not read are 0, type
    // included; the caller can tell from the stream's status.
    qint32 id = 0, user = 0, organization = 0, type = 0;
    in >> id >> user >> m.portrait_qc >> m.phone >> organization >> type >> m.name >> m.department >> m.title;
    m.id = id;
    m.user = user;
    m.organization = organization;
    m.type = type;
    return in;
}
