#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace mediatest {

// One page of a generated PDF: its size in points and one filled rectangle
// (in points; the whole page when empty). An invalid colour paints nothing,
// which leaves the page transparent.
struct PdfPageSpec {
    QSizeF size;
    QColor fill;
    QRectF area;
};

// Writes a PDF with Qt's own PDF writer, one page per spec.
bool WritePdf(const QString& path, const QList<PdfPageSpec>& pages);

// Copies the first `bytes` bytes of a file.
bool WriteTruncatedCopy(const QString& source, const QString& target, qint64 bytes);

// Copies a PDF, replacing the page tree's entry of the second page by a
// reference back to the page tree itself, so that loading that page (and any
// after it) meets a cycle.
bool WriteCopyWithLoopedSecondPage(const QString& source, const QString& target);

// Runs ffmpeg with the arguments (after "-y -loglevel error"); false, with the
// reason in the test log, when it fails.
bool RunFfmpeg(const QStringList& arguments);

// A folder for the fixtures of one test class under the sandboxed temp folder.
QString FixtureDir(const QString& name);

}  // namespace mediatest
