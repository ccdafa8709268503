#pragma once

#include <QString>

// Whether a report document's checksum, as the server names it, is an MD5
// digest in hexadecimal (32 digits): only then does it name a page folder,
// so a checksum from outside never leads the folder anywhere else.
bool IsDocumentChecksum(const QString& checksum);
