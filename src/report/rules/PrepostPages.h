#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// Where the pages of a pre-posted report come from and go to. A document's
// pages are stored beside its address ("<address>/PDF/<n>", n from 1) and
// kept locally in the folder named after the document's checksum (which
// IsDocumentChecksum accepts first). The address comes from the server and is
// checked here before it names a download.
namespace prepost_pages {

// The address of page n of the document at `document_url`; an http address
// is asked for over https. Invalid when the document has no address.
QUrl PageAddress(const QString& document_url, int page_number);

// True for an https address without user info on one of the storage hosts
// (compared without case).
bool IsStorageAddress(const QUrl& address, const QStringList& storage_hosts);

// The file names of page n in the page folder.
QString PagePdfName(int page_number);
QString PageImageName(int page_number);

}  // namespace prepost_pages
