/*
 * Tests a checksum for exactly 32 hexadecimal digits in either case; a string of another length
 * fails before its characters are looked at.
 */
#include "DocumentChecksum.h"

bool IsDocumentChecksum(const QString& checksum)
{
    if (checksum.size() != 32)
        return false;
    for (const QChar c : checksum) {
        const bool hex = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                         (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
                         (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (!hex)
            return false;
    }
    return true;
}
