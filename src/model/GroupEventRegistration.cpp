/*
 * Joins the server's registration, charge and invoice arrays and turns their raw fields into
 * values to show, search or post back. A caller goes from a registration to its charge with
 * FindChargeRecord and hands that object to FindInvoice and ReadPaymentState; an empty object
 * means "no record" along the whole chain. No state is kept between calls. BuildRegistrationUpdate
 * covers the way back, from edited texts to the request body.
 */
#include "GroupEventRegistration.h"

#include "VLGroupEvent.h"

#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>
#include <QtMath>

namespace {

QJsonObject FirstWithId(const QJsonArray& objects, const char* key, int id)
{
    for (const QJsonValue& value : objects) {
        const QJsonObject object = value.toObject();
        if (object.value(QLatin1String(key)).toInt() == id)
            return object;
    }
    return QJsonObject();
}

// An amount in cents, when the text is a decimal number.
bool ReadCents(const QString& text, qint64* cents)
{
    bool ok = false;
    // The C locale reads "." as the decimal point whatever the regional settings are. The rounding
    // below absorbs binary error: "19.99" times 100 falls just under 1999 and would truncate to
    // 1998.
    const double amount = QLocale::c().toDouble(text.trimmed(), &ok);
    // "inf" and "nan" can parse successfully, but neither has a value in cents.
    if (!ok || !qIsFinite(amount))
        return false;
    *cents = qRound64(amount * 100.0);
    return true;
}

}  // namespace

QJsonObject FindChargeRecord(const QJsonArray& charges, const QJsonObject& registration)
{
    return FirstWithId(charges, "register_info", registration.value(QLatin1String("id")).toInt());
}

QJsonObject FindInvoice(const QJsonArray& invoices, const QJsonObject& charge)
{
    // Without this guard a missing "invoice" would read as 0 and could match an invoice whose own
    // "id" is 0 or missing.
    if (charge.isEmpty())
        return QJsonObject();
    return FirstWithId(invoices, "id", charge.value(QLatin1String("invoice")).toInt());
}

PaymentState ReadPaymentState(const QJsonObject& charge)
{
    if (charge.isEmpty())
        return PaymentState::kNoCharge;
    const QString paid = charge.value(QLatin1String("paid")).toString();
    const QString total = charge.value(QLatin1String("total")).toString();
    qint64 paid_cents = 0;
    qint64 total_cents = 0;
    const bool same = ReadCents(paid, &paid_cents) && ReadCents(total, &total_cents)
                          ? paid_cents == total_cents
                          : paid == total;
    return same ? PaymentState::kPaid : PaymentState::kUnpaid;
}

QString IdentityName(const QJsonArray& identities, int identity_id)
{
    return FirstWithId(identities, "id", identity_id).value(QLatin1String("name")).toString();
}

QDateTime RegistrationTime(const QJsonObject& registration)
{
    return ParseGroupEventTime(registration.value(QLatin1String("register_at")).toString());
}

QJsonObject RegistrationOtherInfo(const QJsonObject& registration)
{
    // The field is JSON inside a JSON string, so it needs a second parse; malformed text gives a
    // null document, whose object() is empty.
    return QJsonDocument::fromJson(registration.value(QLatin1String("other_info")).toString().toUtf8())
        .object();
}

QString InvoiceTypeText(int invoice_type)
{
    switch (invoice_type) {
        case 1:
            return QStringLiteral("不需要发票");
        case 2:
            return QStringLiteral("电子发票");
        case 3:
            return QStringLiteral("纸质发票");
        default:
            return QString();
    }
}

bool KeywordMatches(const QString& keyword, const QStringList& texts)
{
    // The pattern is not anchored, so a hit anywhere in a text counts. An empty keyword is a valid
    // pattern and matches any text.
    const QRegularExpression expression(keyword);
    if (!expression.isValid())
        return false;
    for (const QString& text : texts) {
        if (expression.match(text).hasMatch())
            return true;
    }
    return false;
}

QJsonObject BuildRegistrationUpdate(const QJsonObject& registration, const RegistrationEdit& edit)
{
    QJsonObject other_info;
    // insert() replaces, so a repeated field name keeps its last value. QJsonObject orders by key,
    // so the order of the fields is not carried into the body.
    for (const auto& field : edit.other_info)
        other_info.insert(field.first, field.second.trimmed());
    QJsonObject update{{QStringLiteral("id"), registration.value(QLatin1String("id"))},
                       {QStringLiteral("realname"), edit.realname.trimmed()},
                       {QStringLiteral("phone"), edit.phone.trimmed()},
                       {QStringLiteral("email"), edit.email.trimmed()},
                       {QStringLiteral("other_info"), other_info}};
    if (edit.has_charge) {
        update.insert(QStringLiteral("register_identity"), edit.identity_id);
        update.insert(QStringLiteral("total"), edit.total.trimmed());
    } else {
        update.insert(QStringLiteral("register_identity"), QString());
    }
    return update;
}
