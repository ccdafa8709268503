#pragma once

#include <QString>

class QPixmap;

// Writes a picture as a JPEG file of quality 100 at `path` the way downloads
// land (DownloadTarget): through a temporary file beside it, and under the
// first free name "name (1).jpg", ... when a file of the user's own is there.
// The path written, empty on failure.
QString SavePictureAsJpeg(const QPixmap& picture, const QString& path);
