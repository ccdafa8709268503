#pragma once

#include <QUrl>

// Whether a file or image address from outside (an attachment, a portrait)
// may be fetched: https with a host. Plain http would hand the file to anyone
// on the way, and other schemes (file:, data:, ftp:) reach what is no file of
// the platform. Certificates are verified against the system CAs and those of
// "server/ca_certificates".
bool IsRemoteFileUrl(const QUrl& url);
