/*
 * Builds one feed entry from its JSON, filling only the payload field that fits the entry's kind.
 * The initialiser list reads the fields common to all kinds; the body then works on a copy of the
 * object, first folding a shared activity into it, then choosing the payload by the type text. A
 * folded share therefore runs through the same branch as a direct post of that kind.
 */
#include "VLActivity.h"

#include "JsonRead.h"

namespace {

QJsonValue Get(const QJsonObject& json, const char* key)
{
    return json.value(QLatin1String(key));
}

// The key that a shared activity of the given kind brings into the sharer's
// entry; empty for kinds that cannot be folded in.
QLatin1String FoldedKey(const QString& type)
{
    struct Fold {
        const char* type;
        const char* key;
    };
    // Kinds outside this table, such as "vote" or "inner_link", yield an empty key and stay
    // shares.
    static const Fold kFolds[] = {{"default", "images"}, {"file", "files"},    {"audio", "audios"},
                                  {"video", "video"},    {"survey", "survey"}, {"meeting", "meeting"}};
    for (const Fold& fold : kFolds) {
        if (type == QLatin1String(fold.type))
            return QLatin1String(fold.key);
    }
    return QLatin1String();
}

}  // namespace

VLActivity::VLActivity(const QJsonObject& json)
    : id(json::ReadInt(Get(json, "id"))),
      group(json::ReadInt(Get(json, "group"))),
      author(json::ReadObject(Get(json, "author"))),
      words(json::ReadString(Get(json, "words"))),
      timestamp(json::ReadString(Get(json, "timestamp"))),
      liked(json::ReadInt(Get(json, "liked"))),
      comments(json::ReadInt(Get(json, "comments"))),
      likes(json::ReadInt(Get(json, "likes"))),
      group_name(json::ReadString(Get(json, "group_name")))
{
    // A copy, because folding inserts keys and the caller's object is const.
    QJsonObject object = json;
    QString type_text = json::ReadString(Get(object, "type"));

    if (type_text == QLatin1String("share")) {
        const QJsonObject shared =
            json::ReadObject(json::ReadObject(Get(object, "share")).value(QLatin1String("activity")));
        type_text = json::ReadString(Get(shared, "type"));
        // "nice" sharing "hello" gives "nice // hello"; the separator is added even when one side
        // is empty.
        words = words + QLatin1String(" // ") + json::ReadString(Get(shared, "words"));
        object.insert(QLatin1String("words"), words);
        const QLatin1String key = FoldedKey(type_text);
        // With a key, type_text keeps the shared kind, so a shared video ends as kVideo while id,
        // author and counts remain the sharer's. Without one it is set back to "share", or a
        // shared vote would end as kVote.
        if (key.size() > 0)
            object.insert(key, shared.value(key));
        else
            type_text = QStringLiteral("share");
        object.insert(QLatin1String("type"), type_text);
    }

    if (type_text == QLatin1String("default")) {
        const QJsonArray array = json::ReadArray(Get(object, "images"));
        for (const QJsonValue& element : array)
            images.append(VLImage(json::ReadObject(element)));
        // The text "default" covers two kinds, told apart by whether there is at least one image.
        type = images.isEmpty() ? kDefault : kImages;
    } else if (type_text == QLatin1String("file")) {
        type = kFile;
        for (const QJsonValue& element : json::ReadArray(Get(object, "files")))
            files.append(VLFile(json::ReadObject(element)));
    } else if (type_text == QLatin1String("audio")) {
        type = kAudio;
        for (const QJsonValue& element : json::ReadArray(Get(object, "audios")))
            audios.append(VLMultimedia(json::ReadObject(element)));
    } else if (type_text == QLatin1String("video")) {
        type = kVideo;
        video = VLMultimedia(json::ReadObject(Get(object, "video")));
    } else if (type_text == QLatin1String("survey")) {
        type = kSurvey;
        survey = VLSurvey(json::ReadObject(Get(object, "survey")));
    } else if (type_text == QLatin1String("meeting")) {
        type = kMeeting;
        meeting = VLMeeting(json::ReadObject(Get(object, "meeting")));
    } else if (type_text == QLatin1String("vote")) {
        type = kVote;
    } else if (type_text == QLatin1String("red_packet")) {
        type = kRedPacket;
    } else if (type_text == QLatin1String("inner_link")) {
        type = kInnerLink;
        inner_link = VLInnerLink(json::ReadObject(Get(object, "inner_link")));
    } else if (type_text == QLatin1String("share")) {
        // Reached only by shares that could not be folded in; they carry the joined words but no
        // payload.
        type = kShare;
    } else {
        // An unknown or missing type text ends here, and its "images" are not read.
        type = kDefault;
    }
}
