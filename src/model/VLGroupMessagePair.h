#pragma once

#include <QMetaType>
#include <QVector>

// A number of new activities for one circle.
struct VLGroupMessagePair {
    VLGroupMessagePair() = default;
    VLGroupMessagePair(int group_id, int message_count) : group_id(group_id), message_count(message_count) {}

    int group_id = 0;
    int message_count = 0;
};

Q_DECLARE_METATYPE(VLGroupMessagePair)
