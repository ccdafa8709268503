/*
 * Turns a user object of the API into a profile, reading each value through the shared JSON
 * readers of JsonRead.h.
 */
#include "VLUserInfo.h"

#include "model/JsonRead.h"

VLUserInfo::VLUserInfo(const QJsonObject& user)
    : id(json::ReadInt(user.value(QLatin1String("id")))),
      nickname(json::ReadString(user.value(QLatin1String("nickname")))),
      portrait(json::ReadString(user.value(QLatin1String("portrait")))),
      portrait_qc(json::ReadString(user.value(QLatin1String("portrait_qc"))))
{
}
