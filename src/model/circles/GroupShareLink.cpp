/*
 * Builds the invitation link of a circle and a file name for its QR code by joining and filtering
 * text.
 */
#include "GroupShareLink.h"

namespace group_share {

QString ShareLink(const QString& api_root, int group_id, int inviter_id)
{
    return api_root + QStringLiteral("group_share/?group=") + QString::number(group_id) +
           QStringLiteral("&inviter=") + QString::number(inviter_id);
}

QString QrcodeFileName(const QString& circle_name)
{
    static const QString kRefused = QStringLiteral("<>:\"/\\|?*");
    QString name;
    name.reserve(circle_name.size());
    for (const QChar c : circle_name) {
        // For example "a/b:c" becomes "abc.jpg"; a name made only of refused characters leaves
        // ".jpg".
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || kRefused.contains(c)) {
            continue;
        }
        name.append(c);
    }
    return name + QStringLiteral(".jpg");
}

}  // namespace group_share
