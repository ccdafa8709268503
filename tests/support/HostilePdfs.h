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

// Pages drawing a 100 by 100 image whose own codestream claims `side` by
// `side` pixels, in the header its decoder sizes itself by: a JBIG2 stream's
// page information and generic region, a JPEG 2000 codestream's SIZ marker,
// a JPEG's frame header (baseline or progressive; its dictionary is as high
// as its frame, since MuPDF reads that many rows), a CCITT fax stream's
// /Columns. With `side` 100 each is an honest image: grey, white, or the
// noise of a JBIG2 decode that reads past its few bytes. A page may draw
// `copies` such images, each an object of its own.
bool WriteJbig2ImagePdf(const QString& path, quint32 side, int good_pages = 0);
bool WriteJpxImagePdf(const QString& path, quint32 side, int good_pages = 0, int copies = 1);
bool WriteJpegImagePdf(const QString& path, quint16 side, bool progressive, int good_pages = 0,
                       int copies = 1);
bool WriteFaxImagePdf(const QString& path, qint64 columns, int good_pages = 0);

// `pages` pages, each drawing a line and a rectangle.
bool WriteManyPagesPdf(const QString& path, int pages);

// One page in a page tree whose /Count claims `claimed` pages.
bool WriteClaimedPagesPdf(const QString& path, qint64 claimed);

}  // namespace vltest
