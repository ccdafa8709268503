/*
 * Formats an instant as local date and time, without the year when it is that of `today`.
 */
#include "common/DisplayTime.h"

QString DisplayTimeText(const QDateTime& instant, const QDate& today)
{
    // Converted before the years are compared: 2023-12-31T20:00Z is already 2024 at +08:00.
    const QDateTime local = instant.toLocalTime();
    const QString date_format = local.date().year() == today.year() ? QString::fromUtf8("MM月dd日")
                                                                    : QString::fromUtf8("yyyy年MM月dd日");
    return local.date().toString(date_format) + local.time().toString(QStringLiteral(" hh:mm"));
}

QString DisplayTimeText(const QString& iso_text, const QDate& today)
{
    // A text that does not parse gives an empty result.
    return DisplayTimeText(QDateTime::fromString(iso_text, Qt::ISODate), today);
}
