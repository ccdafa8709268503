/*
 * Builds a circle's event from server JSON. The three time texts pass through ParseGroupEventTime,
 * so they are already local when stored, and the six arrays are kept unparsed.
 */
#include "VLGroupEvent.h"

#include "JsonRead.h"

namespace {

QJsonValue Get(const QJsonObject& json, const char* key)
{
    return json.value(QLatin1String(key));
}

}  // namespace

QDateTime ParseGroupEventTime(const QString& text)
{
    // T and Z are matched as plain characters, so the Z sets no time zone and the result counts as
    // local time at first.
    QDateTime time = QDateTime::fromString(text, QStringLiteral("yyyy-MM-ddThh:mm:ssZ"));
    if (!time.isValid())
        return QDateTime();
    // Relabels the same clock reading as UTC; the next line then converts the instant. At UTC+8,
    // 08:00:00Z becomes 16:00 local, whereas without this step it would stay 08:00.
    time.setTimeSpec(Qt::UTC);
    return time.toTimeSpec(Qt::LocalTime);
}

VLGroupEvent::VLGroupEvent(const QJsonObject& json)
    : id(json::ReadInt(Get(json, "id"))),
      group(json::ReadInt(Get(json, "kqgroup"))),
      name(json::ReadString(Get(json, "name"))),
      description(json::ReadString(Get(json, "description"))),
      name_abbr_en(json::ReadString(Get(json, "name_abbr_en"))),
      begin_at(ParseGroupEventTime(json::ReadString(Get(json, "begin_at")))),
      end_at(ParseGroupEventTime(json::ReadString(Get(json, "end_at")))),
      is_charged(json::ReadBool(Get(json, "is_charged"))),
      has_early_discount(json::ReadBool(Get(json, "has_early_discount"))),
      discount_before(ParseGroupEventTime(json::ReadString(Get(json, "discount_before")))),
      register_identity(json::ReadArray(Get(json, "register_identity"))),
      other_info(json::ReadArray(Get(json, "other_info"))),
      invoice_content(json::ReadArray(Get(json, "invoice_content"))),
      register_info(json::ReadArray(Get(json, "register_info"))),
      charge_info(json::ReadArray(Get(json, "charge_info"))),
      invoice(json::ReadArray(Get(json, "invoice")))
{
}
