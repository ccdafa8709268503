/*
 * Builds web addresses as text from the records of an activity: still images from the storage
 * service by adding a suffix to the stored address, and the report page by packing the file's
 * details into a query.
 */
#include "activities/ActivityAddresses.h"

#include "common/ServerSettings.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace activity_address {

QString Secure(const QString& url)
{
    if (url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        return QStringLiteral("https://") + url.mid(7);
    return url;
}

QString VideoFrame(const VLMultimedia& video)
{
    // The suffix starts a query, so the stored address must not have one already.
    return Secure(video.url) + QStringLiteral("?vframe/jpg/offset/0");
}

QString ReportCover(const VLFile& document)
{
    return Secure(document.url) + QStringLiteral("/JPG/1");
}

QUrl ReportPage(const VLActivity& activity)
{
    const VLFile& file = activity.survey.file;
    // The size goes in as a double, the number type of JSON, which is exact for whole numbers up
    // to 2^53.
    const QJsonObject file_info{{QStringLiteral("name"), file.name},
                                {QStringLiteral("size"), static_cast<double>(file.size)},
                                {QStringLiteral("url"), file.url}};
    // The URL alphabet uses "-" and "_" for "+" and "/", which have meanings of their own in an
    // address.
    const QByteArray encoded =
        QJsonDocument(file_info).toJson(QJsonDocument::Indented).toBase64(QByteArray::Base64UrlEncoding);
    // WebRoot() is joined directly to "vledu", so it has to end in a slash. activityId is the
    // survey's id, not that of the activity.
    QString address = ServerSettings::instance().WebRoot() +
                      QStringLiteral("vledu/activityPage?activityId=") + QString::number(activity.survey.id) +
                      QStringLiteral("&fileId=") + QString::number(file.id) + QStringLiteral("&fileInfo=") +
                      QString::fromLatin1(encoded);
    // The ids differ when the report was shared: activity 12 in group 3 sharing survey 7 gives
    // activityId=7 and adds "&fromActivity=12&fromGroup=3".
    if (activity.id != activity.survey.id) {
        address += QStringLiteral("&fromActivity=") + QString::number(activity.id) +
                   QStringLiteral("&fromGroup=") + QString::number(activity.group);
    }
    return QUrl(address);
}

}  // namespace activity_address
