#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// When something was posted, as the feeds and notices show it, in local
// time: "MM月dd日 hh:mm" in the current year, "yyyy年MM月dd日 hh:mm" in any
// other year. The year is compared by calendar, not by age.
QString DisplayTimeText(const QDateTime& instant, const QDate& today);

// The same for a server time text in ISO 8601 form ("2024-05-01T08:30:00+08:00").
QString DisplayTimeText(const QString& iso_text, const QDate& today = QDate::currentDate());
