#pragma once

#include <QMetaType>
#include <QString>
#include <QVector>

// One value that notice rows show without waiting for the server: another
// user's nickname or portrait address, a circle's name, an activity's line.
// `kind` names which ("user_nickname", "user_portrait_qc", "group_name",
// "activity_text"), `item_id` the user, circle or activity.
struct VLNoticeDisplayEntry {
    QString kind;
    int item_id = 0;
    QString value;
};

Q_DECLARE_METATYPE(VLNoticeDisplayEntry)
