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
    QString method;                    // "GET", "POST", ...
    QString path;                      // without the query, e.g. "/kqorg-user/"
    QString raw_query;                 // exactly as sent, without "?"
    QList<QPair<QString, QString>> query;  // decoded pairs, in order
    QMap<QString, QString> headers;    // lower-case names
    QByteArray body;                   // exact bytes
};

// One event a client emitted on a Socket.IO namespace.
struct ReceivedEvent {
    QString nsp;                       // "/chat" or "/edu"
    QString event;                     // "kqComProto", "vlEduProto", ...
    QList<QByteArray> binary_args;     // the binary arguments, in order
    qint64 received_ms = 0;            // server clock, ms since epoch
};

// The local platform server (tests/fakeplatform/server.js): HTTPS API, the
// "/chat" and "/edu" Socket.IO namespaces, the upload host and the image host,
// on 127.0.0.1 with a CA made at start. Start() also writes the "server"
// settings group of the application's settings (in the sandbox of the test)
// so that the client reaches it and trusts its CA.
class FakePlatform {
public:
    struct Options {
        bool demo = false;      // load the demo data set
        bool write_settings = true;
    };

    FakePlatform();
    explicit FakePlatform(const Options& options);
    ~FakePlatform();  // stops the server

    bool Start();     // starts node, waits until it answers (bounded)
    void Stop();
    bool Restart();   // same port and certificate
    bool IsRunning() const;

    QString ApiRoot() const;       // "https://127.0.0.1:<port>/"
    QString Origin() const;        // "https://127.0.0.1:<port>"
    quint16 Port() const;
    QString CaFile() const;        // PEM of the test CA
    QString StateDir() const;

    // Control API (plain HTTP on 127.0.0.1, blocking calls with a bound).
    // Replies: match on method and path (no query); the most recent wins.
    void SetReply(const QString& method, const QString& path, int status, const QByteArray& body,
                  const QMap<QString, QString>& headers = {}, int delay_ms = 0);
    void SetJsonReply(const QString& method, const QString& path, int status, const QJsonValue& body);
    void ClearReplies();

    QList<ReceivedRequest> Requests() const;
    void ClearRequests();

    // Socket.IO
    void PushEvent(const QString& nsp, const QString& event, const QByteArray& binary_arg);
    QList<ReceivedEvent> Events(const QString& nsp = QString()) const;
    void ClearEvents();
    QList<QMap<QString, QString>> Handshakes(const QString& nsp) const;  // handshake headers (lower-case)
    QList<QJsonObject> HandshakeQueries(const QString& nsp) const;
    int ConnectedClients(const QString& nsp) const;
    void DropConnections(const QString& nsp);           // server-side disconnect
    void RefuseConnections(const QString& nsp, bool refuse);

    // Files served by the image host and kept by the upload host.
    void PutFile(const QString& path, const QByteArray& bytes, const QString& content_type);
    QByteArray UploadedObject(const QString& key) const;   // empty when absent
    // Upload host behaviour: answer `code` for `key` (attempt = 0 for every attempt).
    void SetUploadError(const QString& key, int code, int attempt = 0);

    // Raw control call for what the helpers above do not cover.
    QJsonValue Control(const QString& method, const QString& path, const QJsonValue& body = QJsonValue()) const;

private:
    class Private;
    std::unique_ptr<Private> d_;
};

}  // namespace vltest
