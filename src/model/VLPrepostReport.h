#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

// One entry of the server's lists of pre-posted reports: a report whose
// pages were uploaded ahead, waiting to be started live. Integers are JSON
// numbers and flags are numbers where non-zero means true; anything else
// reads as 0, false or empty.
struct VLPrepostReport {
    VLPrepostReport() = default;
    explicit VLPrepostReport(const QJsonObject& json);

    int id = 0;
    int group = 0;
    int activity = 0;  // the survey activity that carries the report
    int file = 0;
    int author = 0;
    int status = 0;
    int current_slide_index = 0;
    bool allow_bullet = false;
    bool allow_understand = false;
    bool allow_comment = false;
    bool with_voice = false;
    QString checksum;  // of the report document, as the server sends it
    int page_count = 0;
    QString hidden_slides;
    QString extension;
    bool allow_preview = false;
    QDateTime date;  // from milliseconds since the epoch, at UTC
};

Q_DECLARE_METATYPE(VLPrepostReport)
