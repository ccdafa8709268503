#pragma once

#include <QDataStream>
#include <QDate>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

// One organisation as the API server describes it. Kept in the saved session
// through its stream form, whose layout stored sessions rely on.
struct VLOrganization {
    VLOrganization() = default;
    explicit VLOrganization(const QJsonObject& json);

    int id = 0;
    QString name;
    QString name_abbr;
    int max_num = 0;
    QDate create_at;
    QDate expire_at;
    QDate meeting_allow;
    QString portrait_qc;
    int main_group_id = 0;
    int number_of_users = 0;
    int number_of_groups = 0;
    QString name_abbr_en;
};

QDataStream& operator<<(QDataStream& out, const VLOrganization& organization);
QDataStream& operator>>(QDataStream& in, VLOrganization& organization);

Q_DECLARE_METATYPE(VLOrganization)
