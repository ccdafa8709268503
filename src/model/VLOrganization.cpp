/*
 * Builds an organisation from server JSON and saves and restores it through a binary stream. The
 * stream carries no field names or layout number, so the reading operator relies wholly on the
 * order used by the writing one.
 */
#include "VLOrganization.h"

#include "JsonRead.h"

// The three dates are expected as ISO text; text that does not parse gives an invalid QDate, not
// an error.
VLOrganization::VLOrganization(const QJsonObject& json)
    : id(json::ReadInt(json.value(QLatin1String("id")))),
      name(json::ReadString(json.value(QLatin1String("name")))),
      name_abbr(json::ReadString(json.value(QLatin1String("name_abbr")))),
      max_num(json::ReadInt(json.value(QLatin1String("max_num")))),
      create_at(QDate::fromString(json::ReadString(json.value(QLatin1String("create_at"))), Qt::ISODate)),
      expire_at(QDate::fromString(json::ReadString(json.value(QLatin1String("expire_at"))), Qt::ISODate)),
      meeting_allow(
          QDate::fromString(json::ReadString(json.value(QLatin1String("meeting_allow"))), Qt::ISODate)),
      portrait_qc(json::ReadString(json.value(QLatin1String("portrait_qc")))),
      main_group_id(json::ReadInt(json.value(QLatin1String("main_group_id")))),
      number_of_users(json::ReadInt(json.value(QLatin1String("number_of_users")))),
      number_of_groups(json::ReadInt(json.value(QLatin1String("number_of_groups")))),
      name_abbr_en(json::ReadString(json.value(QLatin1String("name_abbr_en"))))
{
}

QDataStream& operator<<(QDataStream& out, const VLOrganization& o)
{
    // Adding, removing or reordering a field here changes what stored sessions hold, and
    // operator>> must match. Qt encodes QDate by the stream's version, so writer and reader need
    // the same version set.
    out << qint32(o.id) << o.name << o.name_abbr << qint32(o.max_num) << o.create_at << o.expire_at
        << o.meeting_allow << o.portrait_qc << qint32(o.main_group_id) << qint32(o.number_of_users)
        << qint32(o.number_of_groups) << o.name_abbr_en;
    return out;
}

QDataStream& operator>>(QDataStream& in, VLOrganization& o)
{
    // The numbers are read into qint32 locals, the width they were written with, and then copied
    // to the int fields. Text and dates go straight into the object, so a failed read can leave it
    // partly changed.
    qint32 id = 0, max_num = 0, main_group_id = 0, number_of_users = 0, number_of_groups = 0;
    in >> id >> o.name >> o.name_abbr >> max_num >> o.create_at >> o.expire_at >> o.meeting_allow >>
        o.portrait_qc >> main_group_id >> number_of_users >> number_of_groups >> o.name_abbr_en;
    o.id = id;
    o.max_num = max_num;
    o.main_group_id = main_group_id;
    o.number_of_users = number_of_users;
    o.number_of_groups = number_of_groups;
    return in;
}
