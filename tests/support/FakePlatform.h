#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QUrl>

#include <memory>

namespace vltest {

// One request as the local platform server received it.
struct ReceivedRequest {
    QString method;                              // "GET", "POST", ...
    QString path;                                // without the query, e.g. "/kqorg-user/"
    QString raw_query;                           // exactly as sent, without "?"
    QList<QPair<QString, QString>> query;        // decoded pairs, in order
    QMap<QString, QString> headers;              // lower-case names
    QByteArray body;                             // exact bytes
    QList<QPair<QString, QString>> raw_headers;  // as sent: names as spelled, in order
    QString host;                                // "api", "upload" or "files"
    qint64 received_ms = 0;                      // server clock, ms since epoch

    // The first decoded value of `key` in the query; empty when absent.
    QString QueryItem(const QString& key) const;
};

// One event a client emitted on a Socket.IO namespace.
struct ReceivedEvent {
    QString nsp;                    // "/chat" or "/edu"
    QString event;                  // "kqComProto", "vlEduProto", ...
    QList<QByteArray> binary_args;  // the binary arguments, in order
    qint64 received_ms = 0;         // server clock, ms since epoch
};

// The local platform server (tests/fakeplatform/server.js): HTTPS API, the
// "/chat" and "/edu" Socket.IO namespaces, the upload host and the image host,
// on 127.0.0.1 with a CA made at start. Start() also writes the "server"
// settings group of the application's settings (in the sandbox of the test)
// so that the client reaches it and trusts its CA (ServerSettings reads them
// once: a program that read them before Start() calls ServerSettings::Reload()).
// The server's console output goes to StateDir() + "/server.log".
class FakePlatform {
public:
    struct Options {
        bool demo = false;  // load the demo data set
        bool write_settings = true;
        quint16 port = 0;          // 0: a free port
        int ping_interval_ms = 0;  // 0: Socket.IO's defaults (25000 / 20000)
        int ping_timeout_ms = 0;
        // The chat server's mailbox journal (README.md of tests/fakeplatform);
        // empty: no mailbox.
        QString chat_mailbox;
    };

    FakePlatform();
    explicit FakePlatform(const Options& options);
    ~FakePlatform();  // stops the server

    bool Start();  // starts node, waits until it answers (bounded)
    // Talks to a server another process started in `state_dir` (its
    // ready.json): control calls only, the server is neither owned nor stopped.
    bool Attach(const QString& state_dir);
    void Stop();
    bool Restart();  // same port and certificate
    // Ends the server with SIGKILL, as a crash would: no goodbye to any client.
    void Kill();
    bool IsRunning() const;

    QString ApiRoot() const;  // "https://127.0.0.1:<port>/"
    QString Origin() const;   // "https://127.0.0.1:<port>"
    quint16 Port() const;
    QString CaFile() const;  // PEM of the test CA
    QString StateDir() const;
    QString UploadHost() const;  // "https://127.0.0.1:<port>/upload" (the "server/upload_host" written)
    QString FileUrl(const QString& path) const;  // image host URL of a PutFile path or an uploaded key
    quint16 ControlPort() const;

    // An upload token of the storage vendor's shape, whose policy scope names
    // the key; the upload host then refuses other keys with 403.
    static QString MakeUploadToken(const QString& bucket, const QString& key);

    // Control API (plain HTTP on 127.0.0.1, blocking calls with a bound).
    // Replies: match on method and path (no query); the most recent wins.
    // A header value holding "\n" is sent as several headers of that name
    // (several Set-Cookie lines). Raw Control("POST", "/replies", ...) also
    // takes "times" (serve n requests, then uncover the earlier reply),
    // "hang" (never answer), "stall_after" (see SetHangingReply) and
    // "trickle_ms" (see SetTricklingReply).
    void SetReply(const QString& method, const QString& path, int status, const QByteArray& body,
                  const QMap<QString, QString>& headers = {}, int delay_ms = 0);
    void SetJsonReply(const QString& method, const QString& path, int status, const QJsonValue& body);
    // A reply that never ends. Without `stall_after` nothing at all is sent;
    // with it, the status 200, a head that promises the whole `body` and its
    // first `stall_after` bytes, then nothing more.
    void SetHangingReply(const QString& method, const QString& path, int stall_after = -1,
                         const QByteArray& body = QByteArray());
    // A reply held back: the next `times` requests of that method and path
    // wait with no answer until ReleaseHeldReplies, then get `status` and the
    // JSON `body`. A test lets the answer come when it means to.
    void SetHeldReply(const QString& method, const QString& path, int status, const QJsonValue& body,
                      int times = 1);
    // The same with a body of any bytes and headers of its own, as SetReply takes them.
    void SetHeldReply(const QString& method, const QString& path, int status, const QByteArray& body,
                      const QMap<QString, QString>& headers, int times = 1);
    // Answers the requests a held reply of that method and path holds; the
    // number of them.
    int ReleaseHeldReplies(const QString& method, const QString& path);
    // A reply of status 200 whose head promises the whole `body` and whose
    // body then comes one byte every `byte_every_ms`: never idle, but slow.
    void SetTricklingReply(const QString& method, const QString& path, const QByteArray& body,
                           int byte_every_ms);
    void ClearReplies();
    // The next `connections` TLS connections to the HTTPS port present a
    // certificate the client does not trust, so their handshakes fail. Idle
    // keep-alive connections are closed first: the client's next request
    // needs a new connection. 0 disarms.
    void FailTlsHandshakes(int connections);

    // Everything after a ClearRequests: the API, the upload host and the image
    // host alike, in arrival order. The overload keeps those of one path.
    QList<ReceivedRequest> Requests() const;
    QList<ReceivedRequest> Requests(const QString& path) const;
    void ClearRequests();
    // Clears replies, requests, events, handshakes, refusals, upload errors,
    // uploaded objects and files, and disarms TLS failures.
    void Reset();

    // Socket.IO
    void PushEvent(const QString& nsp, const QString& event, const QByteArray& binary_arg);
    // Encodes `message` (protobuf JSON mapping, field names as in the .proto
    // files) as `type_name`, e.g. "comproto.ZEPMSG", and pushes it with the
    // namespace's event. Returns false when the server cannot encode it.
    bool PushMessage(const QString& nsp, const QString& type_name, const QJsonObject& message);
    QList<ReceivedEvent> Events(const QString& nsp = QString()) const;
    void ClearEvents();
    QList<QMap<QString, QString>> Handshakes(const QString& nsp) const;  // handshake headers (lower-case)
    QList<QJsonObject> HandshakeQueries(const QString& nsp) const;
    int ConnectedClients(const QString& nsp) const;
    // Server-side disconnect. close_transport: the whole connection ends (the
    // client sees a lost transport); false: only the namespace is left.
    void DropConnections(const QString& nsp, bool close_transport = true);
    void RefuseConnections(const QString& nsp, bool refuse);
    // Ping interval and timeout for new connections (empty nsp: both).
    void SetPing(int interval_ms, int timeout_ms, const QString& nsp = QString());
    // The current connections of a namespace get no more pings from the server.
    void SilencePings(const QString& nsp);

    // Files served by the image host and kept by the upload host.
    void PutFile(const QString& path, const QByteArray& bytes, const QString& content_type);
    QByteArray UploadedObject(const QString& key) const;  // empty when absent
    // Upload host behaviour: answer `code` for `key` (attempt = 0 for every attempt).
    // An attempt is one form upload or one mkfile call for the key.
    void SetUploadError(const QString& key, int code, int attempt = 0);
    // Answer `code` to the nth block call (mkblk or bput; 0 = every one) of
    // uploads whose token's scope names `key` (see MakeUploadToken).
    void SetBlockUploadError(const QString& key, int code, int nth = 0);
    // Pre-stores an object, e.g. to see the client take 614 as success.
    void PutUploadedObject(const QString& key, const QByteArray& bytes);

    // Raw control call for what the helpers above do not cover (README.md of
    // tests/fakeplatform). Returns the reply's JSON; undefined (with a warning)
    // when the call fails or answers an error status.
    QJsonValue Control(const QString& method, const QString& path,
                       const QJsonValue& body = QJsonValue()) const;

private:
    class Private;
    std::unique_ptr<Private> d_;
};

}  // namespace vltest
