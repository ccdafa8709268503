/*
 * Builds an activity's author and media records from server JSON. Each constructor reads its own
 * object, and VLSurvey and VLInnerLink pass a nested object on to another record's constructor.
 * Nothing is reported on bad input: the field concerned takes its default.
 */
#include "VLMediaRecords.h"

#include "JsonRead.h"

namespace {

QJsonValue Get(const QJsonObject& json, const char* key)
{
    return json.value(QLatin1String(key));
}

}  // namespace

VLAuthor::VLAuthor(const QJsonObject& json)
    : id(json::ReadInt(Get(json, "id"))),
      name(json::ReadString(Get(json, "name"))),
      alias(json::ReadString(Get(json, "alias"))),
      portrait_qc(json::ReadString(Get(json, "portrait_qc"))),
      portrait(json::ReadString(Get(json, "portrait"))),
      nickname(json::ReadString(Get(json, "nickname")))
{
}

// Here "target" is text, whereas in VLInnerLink it is an object.
VLImage::VLImage(const QJsonObject& json)
    : url(json::ReadString(Get(json, "url"))),
      target_name(json::ReadString(Get(json, "target_name"))),
      url_qc(json::ReadString(Get(json, "url_qc"))),
      target(json::ReadString(Get(json, "target"))),
      sequence(json::ReadInt(Get(json, "sequence")))
{
}

// Id and size are read as 64 bits: a 3 GiB file has 3221225472 bytes, more than the 2147483647 an
// int can hold. upload_parameter is not part of the JSON and stays default.
VLFile::VLFile(const QJsonObject& json)
    : id(json::ReadInt64(Get(json, "id"))),
      name(json::ReadString(Get(json, "name"))),
      size(json::ReadInt64(Get(json, "size"))),
      url(json::ReadString(Get(json, "url"))),
      sequence(json::ReadInt(Get(json, "sequence"))),
      checksum(json::ReadString(Get(json, "checksum")))
{
}

// The size needs 64 bits as in VLFile, but the id is read as an int.
VLMultimedia::VLMultimedia(const QJsonObject& json)
    : id(json::ReadInt(Get(json, "id"))),
      size(json::ReadInt64(Get(json, "size"))),
      url(json::ReadString(Get(json, "url"))),
      checksum(json::ReadString(Get(json, "checksum"))),
      time_len(json::ReadInt(Get(json, "time_len"))),
      encoding(json::ReadString(Get(json, "encoding"))),
      extension(json::ReadString(Get(json, "extension")))
{
}

// "file" must be a whole object here. The reply read by VLReport::SetActivityInfo has a bare file
// id under the same key, so it cannot be parsed with this constructor.
VLSurvey::VLSurvey(const QJsonObject& json)
    : accept_tip(json::ReadBool(Get(json, "accept_tip"))),
      type(json::ReadInt(Get(json, "type"))),
      id(json::ReadInt(Get(json, "id"))),
      file(json::ReadObject(Get(json, "file")))
{
}

VLInnerLinkTarget::VLInnerLinkTarget(const QJsonObject& json)
    : id(json::ReadInt(Get(json, "id"))),
      name(json::ReadString(Get(json, "name"))),
      portrait_qc(json::ReadString(Get(json, "portrait_qc")))
{
}

VLInnerLink::VLInnerLink(const QJsonObject& json)
    : type(json::ReadInt(Get(json, "type"))), target(json::ReadObject(Get(json, "target")))
{
}

// The composer's fields group, words, at_list and at_all are left at their defaults.
VLMeeting::VLMeeting(const QJsonObject& json)
    : name(json::ReadString(Get(json, "name"))),
      end_time(json::ReadString(Get(json, "end_time"))),
      create_time(json::ReadString(Get(json, "create_time"))),
      id(json::ReadString(Get(json, "id")))
{
}
