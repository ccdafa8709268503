#pragma once

#include "model/VLActivity.h"

#include <QString>
#include <QUrl>

// The addresses the activity cards build from the server's records, and the
// check of the addresses they open.
namespace activity_address {

// The storage address over https: an "http://" address is taken with
// "https://" instead, anything else as it is.
QString Secure(const QString& url);

// The first frame of a video, as a JPEG from the storage service.
QString VideoFrame(const VLMultimedia& video);

// The first page of a report document, as an image from the storage service.
QString ReportCover(const VLFile& document);

// The report page of the web application for a report activity; a report
// shared into another circle names the sharing activity and its circle too.
QUrl ReportPage(const VLActivity& activity);

}  // namespace activity_address
