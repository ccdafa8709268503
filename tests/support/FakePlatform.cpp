#include "FakePlatform.h"

#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>

namespace vltest {

namespace {

constexpr int kStartBoundMs = 20000;
constexpr int kStopBoundMs = 5000;
constexpr int kControlBoundMs = 10000;

QString ServerDir()
{
    return SourceDir() + QStringLiteral("/tests/fakeplatform");
}

QString UrlsafeBase64(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding));
}

QMap<QString, QString> HeaderMap(const QJsonObject& object)
{
    QMap<QString, QString> headers;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonValue value = it.value();
        if (value.isArray()) {
            QStringList parts;
            for (const QJsonValue& part : value.toArray())
                parts << part.toString();
            headers.insert(it.key().toLower(), parts.join(QStringLiteral(", ")));
        } else {
            headers.insert(it.key().toLower(), value.toString());
        }
    }
    return headers;
}

QList<QPair<QString, QString>> PairList(const QJsonArray& array)
{
    QList<QPair<QString, QString>> pairs;
    for (const QJsonValue& pair : array) {
        const QJsonArray p = pair.toArray();
        pairs.append({p.at(0).toString(), p.at(1).toString()});
    }
    return pairs;
}

ReceivedRequest RequestFromJson(const QJsonObject& o)
{
    ReceivedRequest r;
    r.method = o.value(QStringLiteral("method")).toString();
    r.path = o.value(QStringLiteral("path")).toString();
    r.raw_query = o.value(QStringLiteral("raw_query")).toString();
    r.query = PairList(o.value(QStringLiteral("query")).toArray());
    r.headers = HeaderMap(o.value(QStringLiteral("headers")).toObject());
    r.body = QByteArray::fromBase64(o.value(QStringLiteral("body_base64")).toString().toLatin1());
    r.raw_headers = PairList(o.value(QStringLiteral("raw_headers")).toArray());
    r.host = o.value(QStringLiteral("host")).toString();
    r.received_ms = static_cast<qint64>(o.value(QStringLiteral("time_ms")).toDouble());
    return r;
}

}  // namespace

QString ReceivedRequest::QueryItem(const QString& key) const
{
    for (const auto& pair : query) {
        if (pair.first == key)
            return pair.second;
    }
    return QString();
}

class FakePlatform::Private {
public:
    Options options;
    QProcess process;
    QString state_dir;
    QString ca_file;
    quint16 port = 0;
    quint16 control_port = 0;
    mutable std::unique_ptr<QNetworkAccessManager> control;

    bool Launch(quint16 wanted_port);
    bool WaitUntilReady();
    void WriteSettings() const;
    QString LogTail() const;
    // Blocking control call; `status` gets the HTTP status (0 on transport failure).
    QJsonValue Call(const QString& method, const QString& path, const QJsonValue& body, int* status) const;
};

QString FakePlatform::Private::LogTail() const
{
    QFile log(state_dir + QStringLiteral("/server.log"));
    if (!log.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray all = log.readAll();
    return QString::fromUtf8(all.right(4000));
}

bool FakePlatform::Private::Launch(quint16 wanted_port)
{
    const QString script = ServerDir() + QStringLiteral("/server.js");
    if (SourceDir().isEmpty() || !QFileInfo::exists(script)) {
        qWarning().noquote() << "FakePlatform: no" << script
                             << "(is VL_SOURCE_DIR set by the test registration?)";
        return false;
    }
    if (!QFileInfo::exists(ServerDir() + QStringLiteral("/node_modules/socket.io/package.json"))) {
        qWarning().noquote() << "FakePlatform: the npm packages of" << ServerDir()
                             << "are missing; run scripts/install-deps first";
        return false;
    }
    const QString node = qEnvironmentVariableIsEmpty("VL_NODE")
                             ? QStandardPaths::findExecutable(QStringLiteral("node"))
                             : qEnvironmentVariable("VL_NODE");
    if (node.isEmpty()) {
        qWarning() << "FakePlatform: node is not on PATH; run scripts/install-deps first";
        return false;
    }

    QFile::remove(state_dir + QStringLiteral("/ready.json"));
    QStringList args{script, QStringLiteral("--state-dir"), state_dir, QStringLiteral("--parent-pid"),
                     QString::number(QCoreApplication::applicationPid())};
    if (wanted_port != 0)
        args << QStringLiteral("--port") << QString::number(wanted_port);
    if (options.demo)
        args << QStringLiteral("--demo");
    if (options.ping_interval_ms > 0)
        args << QStringLiteral("--ping-interval") << QString::number(options.ping_interval_ms);
    if (options.ping_timeout_ms > 0)
        args << QStringLiteral("--ping-timeout") << QString::number(options.ping_timeout_ms);
    if (!options.chat_mailbox.isEmpty())
        args << QStringLiteral("--chat-mailbox") << options.chat_mailbox;

    process.setWorkingDirectory(ServerDir());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(state_dir + QStringLiteral("/server.log"), QIODevice::Append);
    process.start(node, args);
    if (!process.waitForStarted(kStartBoundMs)) {
        qWarning().noquote() << "FakePlatform: cannot start" << node << ":" << process.errorString();
        return false;
    }
    return WaitUntilReady();
}

bool FakePlatform::Private::WaitUntilReady()
{
    const QString ready_file = state_dir + QStringLiteral("/ready.json");
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kStartBoundMs) {
        QFile file(ready_file);
        if (file.open(QIODevice::ReadOnly)) {
            const QJsonObject ready = QJsonDocument::fromJson(file.readAll()).object();
            port = static_cast<quint16>(ready.value(QStringLiteral("port")).toInt());
            control_port = static_cast<quint16>(ready.value(QStringLiteral("control_port")).toInt());
            ca_file = ready.value(QStringLiteral("ca_file")).toString();
            if (port != 0 && control_port != 0) {
                int status = 0;
                Call(QStringLiteral("GET"), QStringLiteral("/health"), QJsonValue(), &status);
                if (status == 200)
                    return true;
            }
        }
        if (process.waitForFinished(50)) {
            qWarning().noquote() << "FakePlatform: the server ended at start; its log:\n" << LogTail();
            return false;
        }
    }
    qWarning().noquote() << "FakePlatform: the server was not ready within" << kStartBoundMs
                         << "ms; its log:\n"
                         << LogTail();
    return false;
}

void FakePlatform::Private::WriteSettings() const
{
    const QString origin = QStringLiteral("https://127.0.0.1:") + QString::number(port);
    const QString root = origin + QLatin1Char('/');
    const QString upload_host = origin + QStringLiteral("/upload");
    const QString agreement = origin + QStringLiteral("/agreement.html");
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("quenbit"),
                       QStringLiteral("VLVezudiderorirIvovev"));
    settings.beginGroup(QStringLiteral("server"));
    settings.setValue(QStringLiteral("api_root"), root);
    settings.setValue(QStringLiteral("web_root"), root);
    settings.setValue(QStringLiteral("chat_origin"), origin);
    settings.setValue(QStringLiteral("edu_origin"), origin);
    settings.setValue(QStringLiteral("upload_host"), upload_host);
    settings.setValue(QStringLiteral("agreement_url"), agreement);
    settings.setValue(QStringLiteral("storage_hosts"), QStringLiteral("127.0.0.1"));
    settings.setValue(QStringLiteral("ca_certificates"), ca_file);
    settings.endGroup();
    settings.sync();
}

QJsonValue FakePlatform::Private::Call(const QString& method, const QString& path, const QJsonValue& body,
                                       int* status) const
{
    *status = 0;
    if (control_port == 0)
        return QJsonValue(QJsonValue::Undefined);
    if (!control) {
        control = std::make_unique<QNetworkAccessManager>();
        control->setProxy(QNetworkProxy::NoProxy);
    }
    QUrl url(QStringLiteral("http://127.0.0.1:") + QString::number(control_port));
    const int q = path.indexOf(QLatin1Char('?'));
    url.setPath(q < 0 ? path : path.left(q), QUrl::TolerantMode);
    if (q >= 0)
        url.setQuery(path.mid(q + 1), QUrl::TolerantMode);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QByteArray payload;
    if (body.isObject())
        payload = QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
    else if (body.isArray())
        payload = QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact);
    QNetworkReply* reply = control->sendCustomRequest(request, method.toLatin1(), payload);

    QEventLoop loop;
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    bound.start(kControlBoundMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!reply->isFinished()) {
        reply->abort();
        reply->deleteLater();
        qWarning().noquote() << "FakePlatform: control call" << method << path << "got no answer";
        return QJsonValue(QJsonValue::Undefined);
    }
    *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray text = reply->readAll();
    reply->deleteLater();
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    if (doc.isObject())
        return doc.object();
    if (doc.isArray())
        return doc.array();
    return QJsonValue(QJsonValue::Null);
}

FakePlatform::FakePlatform() : FakePlatform(Options()) {}

FakePlatform::FakePlatform(const Options& options) : d_(std::make_unique<Private>())
{
    d_->options = options;
}

FakePlatform::~FakePlatform()
{
    Stop();
}

bool FakePlatform::Start()
{
    if (IsRunning())
        return true;
    if (d_->state_dir.isEmpty()) {
        static int instances = 0;
        const SandboxEnvironment* sandbox = SandboxEnvironment::Current();
        const QString base = sandbox ? sandbox->Root() : QDir::tempPath();
        d_->state_dir = base + QStringLiteral("/fakeplatform-") +
                        QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-') +
                        QString::number(++instances);
        QDir().mkpath(d_->state_dir);
    }
    // A port an earlier server of this process had is not taken again: the
    // client's access managers keep connections to it, whose TLS checks
    // know only the old server's certificate.
    static QSet<quint16> ports_used;
    const auto took_an_old_port = [this] { return d_->options.port == 0 && ports_used.contains(d_->port); };
    bool launched = d_->Launch(d_->options.port);
    for (int attempt = 0; launched && took_an_old_port() && attempt < 8; ++attempt) {
        Stop();
        launched = d_->Launch(0);
    }
    if (!launched || took_an_old_port()) {
        Stop();
        return false;
    }
    ports_used.insert(d_->port);
    if (d_->options.write_settings)
        d_->WriteSettings();
    return true;
}

bool FakePlatform::Attach(const QString& state_dir)
{
    d_->state_dir = state_dir;
    return d_->WaitUntilReady();
}

void FakePlatform::Stop()
{
    if (d_->process.state() != QProcess::NotRunning) {
        d_->process.terminate();
        if (!d_->process.waitForFinished(kStopBoundMs)) {
            d_->process.kill();
            d_->process.waitForFinished(kStopBoundMs);
        }
    }
    d_->control.reset();
    d_->control_port = 0;
}

void FakePlatform::Kill()
{
    if (d_->process.state() != QProcess::NotRunning) {
        d_->process.kill();
        d_->process.waitForFinished(kStopBoundMs);
    }
    d_->control.reset();
    d_->control_port = 0;
}

bool FakePlatform::Restart()
{
    const quint16 port = d_->port;
    Stop();
    if (port == 0)
        return Start();
    // Same state folder: the certificates are reused, and so is the port.
    if (!d_->Launch(port)) {
        Stop();
        return false;
    }
    return true;
}

bool FakePlatform::IsRunning() const
{
    return d_->process.state() == QProcess::Running && d_->control_port != 0;
}

QString FakePlatform::ApiRoot() const
{
    return Origin() + QLatin1Char('/');
}

QString FakePlatform::Origin() const
{
    return QStringLiteral("https://127.0.0.1:") + QString::number(d_->port);
}

quint16 FakePlatform::Port() const
{
    return d_->port;
}

QString FakePlatform::CaFile() const
{
    return d_->ca_file;
}

QString FakePlatform::StateDir() const
{
    return d_->state_dir;
}

QString FakePlatform::UploadHost() const
{
    return Origin() + QStringLiteral("/upload");
}

QString FakePlatform::FileUrl(const QString& path) const
{
    if (path.startsWith(QLatin1Char('/')))
        return Origin() + path;
    return Origin() + QStringLiteral("/files/") + path;
}

quint16 FakePlatform::ControlPort() const
{
    return d_->control_port;
}

QString FakePlatform::MakeUploadToken(const QString& bucket, const QString& key)
{
    QJsonObject policy;
    policy.insert(QStringLiteral("scope"), QString(bucket + QLatin1Char(':') + key));
    policy.insert(QStringLiteral("deadline"), 4102444800.0);  // 2100-01-01
    const QByteArray encoded = QJsonDocument(policy).toJson(QJsonDocument::Compact);
    return QStringLiteral("test-access-key:test-signature:") + UrlsafeBase64(encoded);
}

QJsonValue FakePlatform::Control(const QString& method, const QString& path, const QJsonValue& body) const
{
    int status = 0;
    const QJsonValue result = d_->Call(method, path, body, &status);
    if (status < 200 || status >= 300) {
        qWarning().noquote() << "FakePlatform: control call" << method << path << "answered" << status
                             << QJsonDocument(result.toObject()).toJson(QJsonDocument::Compact);
        return QJsonValue(QJsonValue::Undefined);
    }
    return result;
}

namespace {

// The reply table's entry for a reply of these bytes and headers.
QJsonObject ReplySpec(const QString& method, const QString& path, int status, const QByteArray& body,
                      const QMap<QString, QString>& headers)
{
    QJsonObject header_object;
    for (auto it = headers.begin(); it != headers.end(); ++it) {
        // Several Set-Cookie lines are given joined by "\n".
        const QStringList lines = it.value().split(QLatin1Char('\n'));
        if (lines.size() > 1)
            header_object.insert(it.key(), QJsonArray::fromStringList(lines));
        else
            header_object.insert(it.key(), it.value());
    }
    return QJsonObject{{QStringLiteral("method"), method},
                       {QStringLiteral("path"), path},
                       {QStringLiteral("status"), status},
                       {QStringLiteral("headers"), header_object},
                       {QStringLiteral("body_base64"), QString::fromLatin1(body.toBase64())}};
}

}  // namespace

void FakePlatform::SetReply(const QString& method, const QString& path, int status, const QByteArray& body,
                            const QMap<QString, QString>& headers, int delay_ms)
{
    QJsonObject spec = ReplySpec(method, path, status, body, headers);
    spec.insert(QStringLiteral("delay_ms"), delay_ms);
    Control(QStringLiteral("POST"), QStringLiteral("/replies"), spec);
}

void FakePlatform::SetJsonReply(const QString& method, const QString& path, int status,
                                const QJsonValue& body)
{
    QByteArray text;
    if (body.isObject())
        text = QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
    else if (body.isArray())
        text = QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact);
    else
        text = QJsonDocument(QJsonArray{body}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    SetReply(method, path, status, text,
             {{QStringLiteral("Content-Type"), QStringLiteral("application/json; charset=utf-8")}});
}

void FakePlatform::SetHangingReply(const QString& method, const QString& path, int stall_after,
                                   const QByteArray& body)
{
    QJsonObject spec{{QStringLiteral("method"), method}, {QStringLiteral("path"), path}};
    if (stall_after < 0) {
        spec.insert(QStringLiteral("hang"), true);
    } else {
        spec.insert(QStringLiteral("status"), 200);
        spec.insert(QStringLiteral("body_base64"), QString::fromLatin1(body.toBase64()));
        spec.insert(QStringLiteral("stall_after"), stall_after);
    }
    Control(QStringLiteral("POST"), QStringLiteral("/replies"), spec);
}

void FakePlatform::SetHeldReply(const QString& method, const QString& path, int status,
                                const QJsonValue& body, int times)
{
    Control(QStringLiteral("POST"), QStringLiteral("/replies"),
            QJsonObject{
                {QStringLiteral("method"), method},
                {QStringLiteral("path"), path},
                {QStringLiteral("status"), status},
                {QStringLiteral("json"), body},
                {QStringLiteral("headers"), QJsonObject{{QStringLiteral("Content-Type"),
                                                         QStringLiteral("application/json; charset=utf-8")}}},
                {QStringLiteral("hang"), true},
                {QStringLiteral("times"), times}});
}

void FakePlatform::SetHeldReply(const QString& method, const QString& path, int status,
                                const QByteArray& body, const QMap<QString, QString>& headers, int times)
{
    QJsonObject spec = ReplySpec(method, path, status, body, headers);
    spec.insert(QStringLiteral("hang"), true);
    spec.insert(QStringLiteral("times"), times);
    Control(QStringLiteral("POST"), QStringLiteral("/replies"), spec);
}

int FakePlatform::ReleaseHeldReplies(const QString& method, const QString& path)
{
    return Control(QStringLiteral("POST"), QStringLiteral("/replies/release"),
                   QJsonObject{{QStringLiteral("method"), method}, {QStringLiteral("path"), path}})
        .toObject()
        .value(QStringLiteral("released"))
        .toInt();
}

void FakePlatform::SetTricklingReply(const QString& method, const QString& path, const QByteArray& body,
                                     int byte_every_ms)
{
    Control(QStringLiteral("POST"), QStringLiteral("/replies"),
            QJsonObject{{QStringLiteral("method"), method},
                        {QStringLiteral("path"), path},
                        {QStringLiteral("status"), 200},
                        {QStringLiteral("body_base64"), QString::fromLatin1(body.toBase64())},
                        {QStringLiteral("trickle_ms"), byte_every_ms}});
}

void FakePlatform::ClearReplies()
{
    Control(QStringLiteral("DELETE"), QStringLiteral("/replies"));
}

void FakePlatform::FailTlsHandshakes(int connections)
{
    Control(QStringLiteral("POST"), QStringLiteral("/tls/untrusted"),
            QJsonObject{{QStringLiteral("connections"), connections}});
}

QList<ReceivedRequest> FakePlatform::Requests() const
{
    QList<ReceivedRequest> list;
    for (const QJsonValue& v : Control(QStringLiteral("GET"), QStringLiteral("/requests")).toArray())
        list.append(RequestFromJson(v.toObject()));
    return list;
}

QList<ReceivedRequest> FakePlatform::Requests(const QString& path) const
{
    QList<ReceivedRequest> list = Requests();
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const ReceivedRequest& r) { return r.path != path; }),
        list.end());
    return list;
}

void FakePlatform::ClearRequests()
{
    Control(QStringLiteral("DELETE"), QStringLiteral("/requests"));
}

void FakePlatform::Reset()
{
    Control(QStringLiteral("POST"), QStringLiteral("/reset"));
}

void FakePlatform::PushEvent(const QString& nsp, const QString& event, const QByteArray& binary_arg)
{
    Control(QStringLiteral("POST"), QStringLiteral("/events/push"),
            QJsonObject{{QStringLiteral("nsp"), nsp},
                        {QStringLiteral("event"), event},
                        {QStringLiteral("binary_base64"), QString::fromLatin1(binary_arg.toBase64())}});
}

bool FakePlatform::PushMessage(const QString& nsp, const QString& type_name, const QJsonObject& message)
{
    return !Control(QStringLiteral("POST"), QStringLiteral("/events/push"),
                    QJsonObject{{QStringLiteral("nsp"), nsp},
                                {QStringLiteral("type"), type_name},
                                {QStringLiteral("message"), message}})
                .isUndefined();
}

QList<ReceivedEvent> FakePlatform::Events(const QString& nsp) const
{
    QString path = QStringLiteral("/events");
    if (!nsp.isEmpty())
        path += QStringLiteral("?nsp=") + QString::fromLatin1(QUrl::toPercentEncoding(nsp));
    QList<ReceivedEvent> list;
    for (const QJsonValue& v : Control(QStringLiteral("GET"), path).toArray()) {
        const QJsonObject o = v.toObject();
        ReceivedEvent e;
        e.nsp = o.value(QStringLiteral("nsp")).toString();
        e.event = o.value(QStringLiteral("event")).toString();
        for (const QJsonValue& arg : o.value(QStringLiteral("binary_args")).toArray())
            e.binary_args.append(QByteArray::fromBase64(arg.toString().toLatin1()));
        e.received_ms = static_cast<qint64>(o.value(QStringLiteral("received_ms")).toDouble());
        list.append(e);
    }
    return list;
}

void FakePlatform::ClearEvents()
{
    Control(QStringLiteral("DELETE"), QStringLiteral("/events"));
}

QList<QMap<QString, QString>> FakePlatform::Handshakes(const QString& nsp) const
{
    QList<QMap<QString, QString>> list;
    const QString path =
        QStringLiteral("/handshakes?nsp=") + QString::fromLatin1(QUrl::toPercentEncoding(nsp));
    for (const QJsonValue& v : Control(QStringLiteral("GET"), path).toArray())
        list.append(HeaderMap(v.toObject().value(QStringLiteral("headers")).toObject()));
    return list;
}

QList<QJsonObject> FakePlatform::HandshakeQueries(const QString& nsp) const
{
    QList<QJsonObject> list;
    const QString path =
        QStringLiteral("/handshakes?nsp=") + QString::fromLatin1(QUrl::toPercentEncoding(nsp));
    for (const QJsonValue& v : Control(QStringLiteral("GET"), path).toArray())
        list.append(v.toObject().value(QStringLiteral("query")).toObject());
    return list;
}

int FakePlatform::ConnectedClients(const QString& nsp) const
{
    const QString path =
        QStringLiteral("/sockets/connected?nsp=") + QString::fromLatin1(QUrl::toPercentEncoding(nsp));
    const QJsonValue result = Control(QStringLiteral("GET"), path);
    return result.isObject() ? result.toObject().value(QStringLiteral("count")).toInt() : -1;
}

void FakePlatform::DropConnections(const QString& nsp, bool close_transport)
{
    Control(QStringLiteral("POST"), QStringLiteral("/sockets/drop"),
            QJsonObject{{QStringLiteral("nsp"), nsp}, {QStringLiteral("close"), close_transport}});
}

void FakePlatform::RefuseConnections(const QString& nsp, bool refuse)
{
    Control(QStringLiteral("POST"), QStringLiteral("/sockets/refuse"),
            QJsonObject{{QStringLiteral("nsp"), nsp}, {QStringLiteral("refuse"), refuse}});
}

void FakePlatform::SetPing(int interval_ms, int timeout_ms, const QString& nsp)
{
    QJsonObject body{{QStringLiteral("interval_ms"), interval_ms},
                     {QStringLiteral("timeout_ms"), timeout_ms}};
    if (!nsp.isEmpty())
        body.insert(QStringLiteral("nsp"), nsp);
    Control(QStringLiteral("POST"), QStringLiteral("/sockets/ping"), body);
}

void FakePlatform::SilencePings(const QString& nsp)
{
    Control(QStringLiteral("POST"), QStringLiteral("/sockets/silence"),
            QJsonObject{{QStringLiteral("nsp"), nsp}});
}

void FakePlatform::PutFile(const QString& path, const QByteArray& bytes, const QString& content_type)
{
    Control(QStringLiteral("POST"), QStringLiteral("/files"),
            QJsonObject{{QStringLiteral("path"), path},
                        {QStringLiteral("data_base64"), QString::fromLatin1(bytes.toBase64())},
                        {QStringLiteral("content_type"), content_type}});
}

QByteArray FakePlatform::UploadedObject(const QString& key) const
{
    int status = 0;
    const QJsonValue result =
        d_->Call(QStringLiteral("GET"),
                 QStringLiteral("/upload/objects/") + QString::fromLatin1(QUrl::toPercentEncoding(key)),
                 QJsonValue(), &status);
    if (status != 200)
        return QByteArray();
    return QByteArray::fromBase64(
        result.toObject().value(QStringLiteral("data_base64")).toString().toLatin1());
}

void FakePlatform::SetUploadError(const QString& key, int code, int attempt)
{
    Control(QStringLiteral("POST"), QStringLiteral("/upload/errors"),
            QJsonObject{{QStringLiteral("key"), key},
                        {QStringLiteral("code"), code},
                        {QStringLiteral("attempt"), attempt},
                        {QStringLiteral("stage"), QStringLiteral("upload")}});
}

void FakePlatform::SetBlockUploadError(const QString& key, int code, int nth)
{
    Control(QStringLiteral("POST"), QStringLiteral("/upload/errors"),
            QJsonObject{{QStringLiteral("key"), key},
                        {QStringLiteral("code"), code},
                        {QStringLiteral("attempt"), nth},
                        {QStringLiteral("stage"), QStringLiteral("block")}});
}

void FakePlatform::PutUploadedObject(const QString& key, const QByteArray& bytes)
{
    Control(QStringLiteral("POST"), QStringLiteral("/upload/objects"),
            QJsonObject{{QStringLiteral("key"), key},
                        {QStringLiteral("data_base64"), QString::fromLatin1(bytes.toBase64())}});
}

}  // namespace vltest
