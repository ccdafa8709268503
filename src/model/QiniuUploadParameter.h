#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>

// The ticket the API server issues for one upload to cloud storage. `uptoken`
// is a credential: never log it.
struct QiniuUploadParameter {
    explicit QiniuUploadParameter(const QString& bucket = QString(), const QString& domain = QString(),
                                  const QString& key = QString(), const QString& uptoken = QString())
        : bucket(bucket), domain(domain), key(key), uptoken(uptoken)
    {
    }

    QString bucket;
    QString domain;  // storage domain under which the object is reachable
    QString key;     // object key
    QString uptoken;
};

// Reads an upload-ticket reply; "bucket_domain", when the reply has it (even
// empty), wins over "domain".
QiniuUploadParameter ParseQiniuUploadParameter(const QJsonObject& json);

Q_DECLARE_METATYPE(QiniuUploadParameter)
