#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include "edu_msgbullet.pb.h"
#include "model/VLBullet.h"

// The text of a bullet the presenter sends: "nickname：text" with the
// full-width colon.
QString ComposeBulletText(const QString& nickname, const QString& text);

// The description BuildClassroomEnvelope turns into a bullet (kind T_BULLET).
QJsonObject BulletMessageJson(const QString& nickname, const QString& text);

// Removes a leading "alias：" from a bullet's text or, when it does not start
// with that, a leading "nickname：".
QString StripBulletSenderPrefix(const QString& content, const QString& alias, const QString& nickname);

// Display size of a bullet's size class: 32 for FS_MEDIUM, 36 for FS_LARGE and
// 28 for FS_SMALL and any number the schema does not name.
int BulletFontSize(int font_size_class);

// The bullet record of a received bullet: the author's user id (low 32 bits),
// alias and portrait, the text without its sender prefix, yellow, the display
// size of its size class and the moment of receipt in UTC. A bullet without
// author reads as user 0 with empty names. The bullet's own id, time, colour
// and font are not used.
VLBullet ReadReceivedBullet(const eduproto::MSGBULLET& bullet, const QDateTime& received_utc);
