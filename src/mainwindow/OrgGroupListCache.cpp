/*
 * Keeps JSON arrays as text values under one group of the user's settings. Each function opens its
 * own QSettings object, so nothing is held in memory between calls.
 */
#include "mainwindow/OrgGroupListCache.h"

#include "common/constants/AppConstants.h"
#include "model/VLFavo.h"

#include <QJsonDocument>
#include <QSettings>

namespace org_group_list {

namespace {

// QSettings cannot be copied; returning it like this relies on C++17 constructing it directly in
// the caller.
QSettings AppSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName, kApplicationName);
}

}  // namespace

bool Exists()
{
    return AppSettings().childGroups().contains(kGroup);
}

bool HasKey(const QString& key)
{
    return AppSettings().contains(kGroup + QLatin1Char('/') + key);
}

QJsonArray Read(const QString& key)
{
    const QString text = AppSettings().value(kGroup + QLatin1Char('/') + key).toString();
    return QJsonDocument::fromJson(text.toUtf8()).array();
}

void Write(const QString& key, const QJsonArray& array)
{
    AppSettings().setValue(kGroup + QLatin1Char('/') + key,
                           QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented)));
}

// Rewrites the whole list, and only after a match. Returning at once also means the loop never
// goes on with shifted indices.
void RemoveFavo(int favo_id)
{
    QJsonArray list = Read(kGroupListKey);
    for (int i = 0; i < list.size(); ++i) {
        const VLFavo favo(list.at(i).toObject());
        if (favo.type == QLatin1String("group") && favo.id == favo_id) {
            list.removeAt(i);
            Write(kGroupListKey, list);
            return;
        }
    }
}

}  // namespace org_group_list
