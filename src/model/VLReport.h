#pragma once

#include "VLMediaRecords.h"

struct VLActivity;
struct VLPrepostReport;

#include <QDateTime>
#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QVector>

// A voice report (live or pre-posted) as the report forms carry it.
struct VLReport {
    VLReport() = default;
    // A pre-posted report about to start live: the activity gives its id,
    // words, mentions and document, the entry the rest; it carries voice and
    // its status is live.
    VLReport(const VLPrepostReport& entry, const VLActivity& activity);

    // Completes the record from the reply of posting a report activity.
    void SetActivityInfo(const QJsonObject& json);

    qint64 id = 0;  // id of the report's activity
    qint64 group = 0;
    qint64 author = 0;
    QString text;
    bool at_all = false;
    QDateTime timestamp;
    QVector<int> at_list;
    qint64 survey_id = 0;
    bool allowPreview = true;
    bool withVoice = true;
    bool accept_tip = true;
    bool allowBullet = true;
    int status = 0;                // 0 pre-posted, 1 live, 2 ended
    QString audio_stream_address;  // push address of the live stream: never log it
    VLFile file;                   // the report's PDF document
    qint64 pageCount = 0;
    QString hiddenSlides;
};

Q_DECLARE_METATYPE(VLReport)
