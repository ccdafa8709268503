#pragma once

#include <QByteArray>
#include <QString>

namespace vltest {

// PDFs made to take a reader's memory or time, small on disk. Each writes
// the file and is false when it cannot; `good_pages` plain pages (a line and
// a rectangle) come before the hostile one.

// A page whose content saves the graphics state `depth` times, draws a line
// and restores the state as often.
bool WriteNestedSavesPdf(const QString& path, int depth, int good_pages = 0);

// A page whose content is `unit` repeated `count` times, compressed.
bool WriteRepeatedContentPdf(const QString& path, const QByteArray& unit, qint64 count, int good_pages = 0);

// A page drawing a black grey-scale image of `side` by `side` pixels.
bool WriteHugeImagePdf(const QString& path, int side, int good_pages = 0);

// `pages` pages, each drawing a line and a rectangle.
bool WriteManyPagesPdf(const QString& path, int pages);

// One page in a page tree whose /Count claims `claimed` pages.
bool WriteClaimedPagesPdf(const QString& path, qint64 claimed);

}  // namespace vltest
