#pragma once

#include "VLMediaRecords.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QVector>

// A comment on an activity; the last three fields are posting only.
struct VLComment {
    VLComment() = default;
    explicit VLComment(const QJsonObject& json);

    int id = 0;
    VLAuthor author;
    int target = 0;  // the answered comment, 0 for a comment on the activity
    int target_author_id = 0;
    QString target_name;
    QString target_alias;
    QString comment;
    QString timestamp;
    int activity = 0;      // composer
    QVector<int> at_list;  // composer
    bool at_all = false;   // composer
};

Q_DECLARE_METATYPE(VLComment)
