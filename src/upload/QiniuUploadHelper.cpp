#include "QiniuUploadHelper.h"

#include "common/Logging.h"
#include "common/ServerSettings.h"
#include "common/constants/AppSettings.h"

#include <QFile>

#include <mutex>

namespace {

// Our deployment has one upload host for every zone: the "server/upload_host"
// setting. The library is told again whenever the settings changed.
void ConfigureUploadHosts()
{
    static std::mutex mutex;
    static QString configured_host;
    static QString configured_ca;
    static bool configured = false;
    // Whole seconds, at least one: the library counts in seconds.
    Qiniu_Set_Stall_Timeout((RequestIdleBoundMs() + 999) / 1000);
    const ServerSettings& settings = ServerSettings::instance();
    std::lock_guard<std::mutex> lock(mutex);
    if (configured && configured_host == settings.UploadHost() &&
        configured_ca == settings.CaCertificatesFile())
        return;
    configured_host = settings.UploadHost();
    configured_ca = settings.CaCertificatesFile();
    configured = true;
    const QByteArray host = configured_host.toUtf8();
    for (Qiniu_Zone zone : {Qiniu_Zone_Huadong, Qiniu_Zone_Huabei, Qiniu_Zone_Huanan})
        Qiniu_Set_Zone_Host(zone, host.constData());
    const QByteArray ca = QFile::encodeName(configured_ca);
    if (Qiniu_Set_Trusted_CAs(nullptr, ca.isEmpty() ? nullptr : ca.constData()) != 0)
        qCWarning(lcUpload) << "QiniuUploadHelper: a file of trusted certificates could not be read";
}

// A ticket without a key leaves the key to the token.
const char* KeyOrNull(const QByteArray& key)
{
    return key.isEmpty() ? nullptr : key.constData();
}

// Owns a client for the length of one upload call.
class UploadClient {
public:
    UploadClient() { Qiniu_Client_InitNoAuth(&client_, 1024); }
    ~UploadClient() { Qiniu_Client_Cleanup(&client_); }
    UploadClient(const UploadClient&) = delete;
    UploadClient& operator=(const UploadClient&) = delete;
    Qiniu_Client* get() { return &client_; }

private:
    Qiniu_Client client_{};
};

// The result, copied out of the client before the client is cleaned up.
struct UploadResult {
    int code = 0;
    QString message;
    QString hash;
    QString key;
};

UploadResult KeepResult(const Qiniu_Error& error, const Qiniu_Io_PutRet& ret)
{
    return UploadResult{error.code, QString::fromUtf8(error.message), QString::fromUtf8(ret.hash),
                        QString::fromUtf8(ret.key)};
}

// Never the token: only the code, the host's message and what was stored.
int LogResult(const UploadResult& result)
{
    if (result.code == Qiniu_Code_OK)
        qCDebug(lcUpload).noquote() << QStringLiteral("上传文件成功：") << result.hash << result.key;
    else if (result.code == Qiniu_Code_Exists)
        qCDebug(lcUpload).noquote() << QStringLiteral("文件已存在");
    else
        qCWarning(lcUpload).noquote() << QStringLiteral("上传文件失败：") << result.code << result.message;
    return result.code;
}

}  // namespace

// The process's one set-up of the storage library, before main() runs.
static QiniuUploadHelper qiniu_upload_helper;

QiniuUploadHelper::QiniuUploadHelper()
{
    Qiniu_Global_Init(-1);
}

QiniuUploadHelper::~QiniuUploadHelper()
{
    Qiniu_Global_Cleanup();
}

Qiniu_Zone QiniuUploadHelper::UseZone(const QString& domain)
{
    // HTTPS always: the token and the file must not travel in the clear.
    if (domain.contains(QLatin1String("test"))) {
        Qiniu_Use_Zone_Huanan(1);
    } else if (domain.contains(QLatin1String("qiniu01")) || domain.contains(QLatin1String("qiniu02"))) {
        Qiniu_Use_Zone_Huabei(1);
    } else {
        Qiniu_Use_Zone_Huadong(1);
    }
    return Qiniu_Current_Zone();
}

int QiniuUploadHelper::UploadData(const QByteArray& data, const QiniuUploadParameter& parameter)
{
    ConfigureUploadHosts();
    const QByteArray token = parameter.uptoken.toUtf8();
    const QByteArray key = parameter.key.toUtf8();
    UploadResult result;
    {
        UploadClient client;
        Qiniu_Io_PutExtra extra{};
        UseZone(parameter.domain);
        Qiniu_Io_PutRet ret{};
        const Qiniu_Error error = Qiniu_Io_PutBuffer(client.get(), &ret, token.constData(), KeyOrNull(key),
                                                     data.constData(), size_t(data.size()), &extra);
        result = KeepResult(error, ret);
    }
    return LogResult(result);
}

int QiniuUploadHelper::UploadFile(const QString& local_path, const QiniuUploadParameter& parameter,
                                  void* receiver, Qiniu_Rio_Notify progress,
                                  Qiniu_Rio_NotifyError error_callback)
{
    ConfigureUploadHosts();
    const QByteArray token = parameter.uptoken.toUtf8();
    const QByteArray key = parameter.key.toUtf8();
    const QByteArray path = QFile::encodeName(local_path);
    UploadResult result;
    {
        UploadClient client;
        Qiniu_Rio_PutExtra extra{};
        extra.chunk_size = Qiniu_Rio_Chunk_Size;
        extra.try_times = 0;
        extra.notify_receiver = receiver;
        extra.notify = progress;
        extra.notify_error = error_callback;
        UseZone(parameter.domain);
        Qiniu_Io_PutRet ret{};
        const Qiniu_Error error = Qiniu_Rio_PutFile(client.get(), &ret, token.constData(), KeyOrNull(key),
                                                    path.constData(), &extra);
        result = KeepResult(error, ret);
    }
    return LogResult(result);
}
