#pragma once

#include <QString>

// The invitation link of a circle and the file its QR code is saved as.
namespace group_share {

// The API root, "group_share/?group=", the circle's id, "&inviter=" and the
// sharing user's id.
QString ShareLink(const QString& api_root, int group_id, int inviter_id);

// A bare file name for the circle's QR code: the name with every character
// that a file name may not hold (slashes, backslashes, the other characters
// Windows refuses, NULs and other control characters) left out, and ".jpg".
// Joined to a folder it always names a file in that folder.
QString QrcodeFileName(const QString& circle_name);

}  // namespace group_share
