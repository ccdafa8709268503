/*
 * Gives a QObject with plain data fields copy operations that carry over the data alone.
 */
#include "VLBullet.h"

VLBullet::VLBullet(QObject* parent) : QObject(parent) {}

// QObject itself cannot be copied, so the copy starts as a new object without a parent.
VLBullet::VLBullet(const VLBullet& other)
    : QObject(nullptr),
      user_id(other.user_id),
      nickname(other.nickname),
      portrait(other.portrait),
      content(other.content),
      color(other.color),
      font_size(other.font_size),
      time(other.time),
      activity_id(other.activity_id)
{
}

VLBullet& VLBullet::operator=(const VLBullet& other)
{
    // The target keeps its own parent and connections. A new data field must be added here and in
    // the copy constructor.
    user_id = other.user_id;
    nickname = other.nickname;
    portrait = other.portrait;
    content = other.content;
    color = other.color;
    font_size = other.font_size;
    time = other.time;
    activity_id = other.activity_id;
    return *this;
}
