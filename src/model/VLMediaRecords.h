#pragma once

#include "QiniuUploadParameter.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QVector>

// The parts of an activity: its author and its media. Plain values built from
// server JSON without validation (missing or mistyped values give defaults).

struct VLAuthor {
    VLAuthor() = default;
    explicit VLAuthor(const QJsonObject& json);

    int id = 0;
    QString name;
    QString alias;
    QString portrait_qc;
    QString portrait;
    QString nickname;
};

struct VLImage {
    VLImage() = default;
    explicit VLImage(const QJsonObject& json);

    QString url;
    QString target_name;
    QString url_qc;
    QString target;
    int sequence = 0;    // position in the post
    QString checksum;    // filled by the composer, not read from JSON
    QString resolution;  // filled by the composer, not read from JSON
};

struct VLFile {
    VLFile() = default;
    explicit VLFile(const QJsonObject& json);

    qint64 id = 0;
    QString name;
    qint64 size = 0;  // bytes; files above 2 GiB keep their size
    QString url;
    int sequence = 0;
    QString checksum;                       // lower-case hexadecimal MD5 of the content
    QiniuUploadParameter upload_parameter;  // filled by the uploader
};

// An audio or a video.
struct VLMultimedia {
    VLMultimedia() = default;
    explicit VLMultimedia(const QJsonObject& json);

    int id = 0;
    qint64 size = 0;  // bytes; videos above 2 GiB keep their size
    QString url;
    QString checksum;
    int time_len = 0;  // duration
    QString encoding;
    QString extension;
    QiniuUploadParameter upload_parameter;  // filled by the video uploader
};

// The report document of a report activity.
struct VLSurvey {
    VLSurvey() = default;
    explicit VLSurvey(const QJsonObject& json);

    bool accept_tip = false;
    int type = 0;
    int id = 0;
    VLFile file;
};

struct VLInnerLinkTarget {
    VLInnerLinkTarget() = default;
    explicit VLInnerLinkTarget(const QJsonObject& json);

    int id = 0;
    QString name;
    QString portrait_qc;
};

struct VLInnerLink {
    VLInnerLink() = default;
    explicit VLInnerLink(const QJsonObject& json);

    int type = 0;
    VLInnerLinkTarget target;
};

struct VLMeeting {
    VLMeeting() = default;
    explicit VLMeeting(const QJsonObject& json);

    int group = 0;         // composer
    QString words;         // composer
    QString name;          // posted as "meeting_name"
    QVector<int> at_list;  // composer
    bool at_all = false;   // composer
    QString end_time;
    QString create_time;
    QString id;  // read as text: a numeric "id" gives an empty text
};

Q_DECLARE_METATYPE(VLAuthor)
Q_DECLARE_METATYPE(VLImage)
Q_DECLARE_METATYPE(VLFile)
Q_DECLARE_METATYPE(VLMultimedia)
Q_DECLARE_METATYPE(VLMeeting)
