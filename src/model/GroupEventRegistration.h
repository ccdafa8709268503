#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

// The registrations of a group event as the server sends them: three
// parallel arrays joined by ids ("register_info", "charge_info" naming its
// registration and invoice, "invoice"), and the update the owner posts.

// The charge record of a registration: the first whose "register_info" is the
// registration's "id"; empty when there is none. Ids compare as integers.
QJsonObject FindChargeRecord(const QJsonArray& charges, const QJsonObject& registration);

// The invoice of a charge record: the first whose "id" is the record's
// "invoice"; empty when there is none or the record is empty.
QJsonObject FindInvoice(const QJsonArray& invoices, const QJsonObject& charge);

enum class PaymentState { kNoCharge, kPaid, kUnpaid };

// Paid when "paid" and "total" are the same amount: they are decimal texts,
// compared as numbers to the cent, so "100" and "100.00" are equal. Texts
// that are not numbers are compared as texts.
PaymentState ReadPaymentState(const QJsonObject& charge);

// The "name" of the identity whose "id" is identity_id; empty when none.
QString IdentityName(const QJsonArray& identities, int identity_id);

// The registration time ("register_at", UTC) in local time; null when it is
// not written "yyyy-MM-ddThh:mm:ssZ".
QDateTime RegistrationTime(const QJsonObject& registration);

// The extra fields a registrant filled in: "other_info" is a JSON object
// written as text. Empty when it is not one.
QJsonObject RegistrationOtherInfo(const QJsonObject& registration);

// The invoice type's text: 1 "不需要发票", 2 "电子发票", 3 "纸质发票", else empty.
QString InvoiceTypeText(int invoice_type);

// Whether the keyword, a case-sensitive regular expression, is found in any
// of the texts. An invalid expression finds nothing.
bool KeywordMatches(const QString& keyword, const QStringList& texts);

// What the registration editor holds.
struct RegistrationEdit {
    QString realname;
    QString phone;
    QString email;
    QVector<QPair<QString, QString>> other_info;  // field name, value, in the event's order
    bool has_charge = false;                      // the registration has a charge record
    int identity_id = 0;                          // the chosen identity, with a charge record
    QString total;                                // the fee due, with a charge record
};

// The update body: "id" as received, the trimmed texts, "other_info" as an
// object, and "register_identity" as the chosen id with a charge record or ""
// without one, when "total" is left out too.
QJsonObject BuildRegistrationUpdate(const QJsonObject& registration, const RegistrationEdit& edit);
