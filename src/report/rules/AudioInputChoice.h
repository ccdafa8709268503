#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// One audio input as the system lists it.
struct AudioInputCandidate {
    bool is_null = false;
    QString name;
};

// Which input the push captures, with the lines that say so in ffmpeg.log.
struct AudioInputChoice {
    int chosen = -1;  // index of the chosen input; -1 when none is usable
    QString name;
    QStringList log_lines;
};

// The first input that is not null and has a name, in the order listed. Each
// input examined logs "detected", then "selected" or "unselected"; inputs
// after the chosen one are not examined.
AudioInputChoice ChooseAudioInput(const QVector<AudioInputCandidate>& inputs);
