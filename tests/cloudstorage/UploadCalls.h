#pragma once

#include "cloudstorage/CloudStorage.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Runs the library's calls the way a caller does (one client per call) and
// keeps what the callbacks saw.
struct UploadOutcome {
    int code = 0;
    QString message;
    QString hash;
    QString key;
    struct Progress {
        int block_index;
        int block_size;
        unsigned offset;
    };
    QList<Progress> progress;
    QList<int> error_codes;  // one per failed try of a chunk

    qint64 StoredBytes() const;  // as the last progress call tells
};

UploadOutcome PutBuffer(const QString& token, const QString& key, const QByteArray& data);
// `key` null: no key is passed. `chunk_size` and `try_times` 0: defaults.
UploadOutcome PutFile(const QString& token, const QString& key, const QString& path, int chunk_size = 0,
                      int try_times = 0);
