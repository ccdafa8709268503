#include "NoticeDisplayCache.h"

#include <QSettings>

namespace notice_cache {

QString Read(const QString& group, int id)
{
    QSettings settings;
    settings.beginGroup(group);
    return settings.value(QString::number(id)).toString();
}

bool WriteIfChanged(const QString& group, int id, const QString& value)
{
    QSettings settings;
    settings.beginGroup(group);
    const QString key = QString::number(id);
    if (settings.value(key).toString() == value)
        return false;
    settings.setValue(key, value);
    return true;
}

}  // namespace notice_cache
