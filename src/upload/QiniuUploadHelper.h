#pragma once

#include "cloudstorage/CloudStorage.h"
#include "model/QiniuUploadParameter.h"

#include <QByteArray>
#include <QString>

// Uploads to cloud storage with a ticket of the API server. The one object of
// this class is a static made before main() and destroyed at exit: it sets the
// storage library up and cleans it up, once per process. The operations block
// until the upload host has answered; callers run file uploads on the thread
// pool. Codes 200 (stored) and 614 (the key is already stored) both count as
// success.
class QiniuUploadHelper {
public:
    QiniuUploadHelper();
    ~QiniuUploadHelper();
    QiniuUploadHelper(const QiniuUploadHelper&) = delete;
    QiniuUploadHelper& operator=(const QiniuUploadHelper&) = delete;

    // Chooses the upload zone of the calling thread from the ticket's storage
    // domain (case-sensitive: "test" first, then "qiniu01" or "qiniu02", else
    // the default zone) and returns it. The choice stays with the thread, so
    // uploads running at the same time keep their own zones.
    static Qiniu_Zone UseZone(const QString& domain);

    static int UploadData(const QByteArray& data, const QiniuUploadParameter& parameter);

    // Uploads the file in resumable chunks; the callbacks get `receiver` back
    // and run on the calling thread.
    static int UploadFile(const QString& local_path, const QiniuUploadParameter& parameter, void* receiver,
                          Qiniu_Rio_Notify progress, Qiniu_Rio_NotifyError error);

    static bool IsStored(int code) { return code == Qiniu_Code_OK || code == Qiniu_Code_Exists; }
};
