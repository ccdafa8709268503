#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QTemporaryFile;

// Where one download is written: a temporary file in the folder of the
// target, moved into place only once the download is complete, so a failed
// download never damages a file. The place is the target path itself when
// nothing is there or when the file there is one this program downloaded and
// nobody has changed since; otherwise the first free name "name (1).ext",
// "name (2).ext" and so on: a file of the user's own is never replaced.
class DownloadTarget {
public:
    explicit DownloadTarget(const QString& path);
    ~DownloadTarget();
    DownloadTarget(const DownloadTarget&) = delete;
    DownloadTarget& operator=(const DownloadTarget&) = delete;

    void Write(const QByteArray& chunk);
    // Moves the file into place; the path it has then, empty on failure (the
    // temporary file is removed).
    QString Commit();

    // "thesis.docx" with n = 1 becomes "thesis (1).docx".
    static QString NumberedPath(const QString& path, int n);

private:
    QString path_;
    std::unique_ptr<QTemporaryFile> file_;
    bool writable_ = false;
};
