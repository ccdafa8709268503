#pragma once

#include "VLMediaRecords.h"

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVector>

// One entry of a circle's activity feed, also filled by the composer for the
// posting requests (the last two fields are posting only).
struct VLActivity {
    // Kinds of activity held in `type`.
    enum Type {
        kDefault = 0,
        kImages = 1,
        kFile = 2,
        kAudio = 3,
        kVideo = 4,
        kSurvey = 5,
        kMeeting = 6,
        kVote = 7,
        kRedPacket = 8,
        kInnerLink = 9,
        kShare = 10,
    };

    VLActivity() = default;
    explicit VLActivity(const QJsonObject& json);

    int id = 0;
    int group = 0;
    VLAuthor author;
    QString words;  // for a shared activity: own words, " // ", shared words
    int type = kDefault;
    QString timestamp;
    QVector<VLImage> images;
    QVector<VLFile> files;
    QList<VLMultimedia> audios;
    VLMultimedia video;
    VLSurvey survey;
    VLInnerLink inner_link;
    VLMeeting meeting;
    int liked = 0;  // id of the current user's like, 0 when not liked
    int comments = 0;
    int likes = 0;
    QString group_name;
    QVector<int> at_list;  // composer
    bool at_all = false;   // composer
};

Q_DECLARE_METATYPE(VLActivity)
