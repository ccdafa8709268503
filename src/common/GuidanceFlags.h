#pragma once

#include <QString>
#include <QStringList>

// The first-run guidance flags, kept in the application's settings under the
// group "UserGuidancceForm" (kUserGuidanceGroup), one sub-group per user
// ("user_" and the user id) with one integer key per tip form, named after the
// form's class: 1 shows the tip when it is asked for, 0 means dismissed, and a
// missing key reads as 0. Log-out clears nothing here, so each user of a
// computer is guided once.
namespace guidance_flags {

// The twelve tip forms in their canonical order; also the keys of a user's
// sub-group.
const QStringList kTipNames = {
    QStringLiteral("GroupListTipForm"),    QStringLiteral("OrgManagementTipForm"),
    QStringLiteral("CoreFunctionTipForm"), QStringLiteral("GroupManagementTipForm"),
    QStringLiteral("BackwardTipForm"),     QStringLiteral("DownloadTemplateTipForm"),
    QStringLiteral("FileOpenTipForm"),     QStringLiteral("FullScreenTipForm"),
    QStringLiteral("SwitchPageTipForm"),   QStringLiteral("DropDownTipForm"),
    QStringLiteral("CreateGroupTipForm"),  QStringLiteral("OpenVideoTipForm"),
};

// "user_" followed by the id in decimal.
QString UserGroup(int user_id);

// Writes 1 for every tip when the user's sub-group holds no key at all;
// returns whether it wrote. A sub-group with some keys is left as it is.
bool WriteDefaultsIfMissing(int user_id);

// The stored value of the tip's key; 0 when missing or not a number.
int Read(int user_id, const QString& tip_name);

// Stores 0 for the tip: it is not shown to this user again.
void Dismiss(int user_id, const QString& tip_name);

}  // namespace guidance_flags
