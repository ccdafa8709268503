#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

// A circle's event with its registration and invoice settings. The six arrays
// hold the server's JSON as it came; the event forms read their elements.
struct VLGroupEvent {
    VLGroupEvent() = default;
    explicit VLGroupEvent(const QJsonObject& json);

    int id = 0;
    int group = 0;  // "kqgroup"
    QString name;
    QString description;
    QString name_abbr_en;
    QDateTime begin_at;  // local time
    QDateTime end_at;    // local time
    bool is_charged = false;
    bool has_early_discount = false;
    QDateTime discount_before;  // local time
    QJsonArray register_identity;
    QJsonArray other_info;
    QJsonArray invoice_content;
    QJsonArray register_info;
    QJsonArray charge_info;
    QJsonArray invoice;
};

// Reads the server's event time "yyyy-MM-ddThh:mm:ssZ" (UTC) as local time;
// any other form gives a null time.
QDateTime ParseGroupEventTime(const QString& text);

Q_DECLARE_METATYPE(VLGroupEvent)
