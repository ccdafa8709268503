#pragma once

#include <QColor>
#include <QDateTime>
#include <QMetaType>
#include <QObject>
#include <QString>

// One bullet (an audience comment shown during a live report). A QObject
// with value semantics, so that it can travel by value in queued signals.
class VLBullet : public QObject {
    Q_OBJECT

public:
    explicit VLBullet(QObject* parent = nullptr);
    VLBullet(const VLBullet& other);
    VLBullet& operator=(const VLBullet& other);
    ~VLBullet() override = default;

    int user_id = -1;
    QString nickname;  // the author's alias
    QString portrait;
    QString content;  // without a leading "name：" prefix
    QColor color;
    int font_size = -1;
    QDateTime time;  // receipt time, UTC
    // The report it was sent in: the activity id of its envelope's context,
    // 0 when the envelope names none.
    qint64 activity_id = 0;
};

Q_DECLARE_METATYPE(VLBullet)
