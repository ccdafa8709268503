#pragma once

#include <QString>

// A file name that came from outside (the server, another user) reduced to
// a bare name before it becomes a path: no folder part, never "." or "..",
// never empty.
QString BareFileName(const QString& name);

// Where an attachment of that name lands: the user's documents folder
// followed by the bare name.
QString DocumentsDownloadPath(const QString& file_name);
