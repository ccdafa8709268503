/*
 * Reads an upload ticket from the server's JSON reply, taking the domain from whichever of two
 * keys applies; a missing or non-string value becomes an empty string.
 */
#include "QiniuUploadParameter.h"

#include "JsonRead.h"

QiniuUploadParameter ParseQiniuUploadParameter(const QJsonObject& json)
{
    const QLatin1String domain_key = json.contains(QLatin1String("bucket_domain"))
                                         ? QLatin1String("bucket_domain")
                                         : QLatin1String("domain");
    return QiniuUploadParameter(json::ReadString(json.value(QLatin1String("bucket"))),
                                json::ReadString(json.value(domain_key)),
                                json::ReadString(json.value(QLatin1String("key"))),
                                json::ReadString(json.value(QLatin1String("uptoken"))));
}
