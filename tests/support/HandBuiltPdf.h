#pragma once

#include <QByteArray>
#include <QList>
#include <QSizeF>
#include <QString>

namespace vltest {

// A PDF written object by object, for documents that no PDF writer makes:
// page trees that claim what they do not hold, content that inflates to
// gigabytes. Objects are numbered from 3; 1 is the catalogue and 2 the page
// tree, written by Write.
class HandBuiltPdf {
public:
    // Adds an object from its text (what stands between "obj" and "endobj");
    // its number.
    int AddObject(const QByteArray& body);
    // Adds a stream: the entries of its dictionary (without /Length, which
    // is added) and its bytes as they are stored.
    int AddStream(const QByteArray& entries, const QByteArray& data);
    // Adds a page of that size in points showing the content stream object
    // `content`, with the resources dictionary text (may be empty).
    void AddPage(int content, const QByteArray& resources = QByteArray(),
                 const QSizeF& size = QSizeF(960, 540));
    // Adds the same page `count` times more.
    void RepeatLastPage(int count);

    // Writes the file with its cross-reference table. The page tree's /Count
    // is `claimed_count` when it is not negative, the number of pages
    // otherwise.
    bool Write(const QString& path, qint64 claimed_count = -1) const;

private:
    QList<QByteArray> objects_;  // object n at index n - 3
    QList<int> pages_;
};

// FlateDecode data (zlib) of `data`.
QByteArray Flate(const QByteArray& data);

// FlateDecode data of `unit` repeated `count` times, made without feeding
// every copy to the compressor: content that inflates to gigabytes is
// written in moments.
QByteArray FlateOfRepeats(const QByteArray& unit, qint64 count);

}  // namespace vltest
