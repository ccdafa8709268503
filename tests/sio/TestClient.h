#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>

#include <memory>
#include <string>

namespace sio {
class client;
}
class ListenerLog;

// What the client tests share, whichever server they run against.
constexpr int kWaitMs = 15000;          // bound of every wait for the client or a server
constexpr unsigned kFirstDelayMs = 50;  // quick retries, so reconnects show within the bound
constexpr unsigned kMaxDelayMs = 400;
inline const std::string kChat = "/chat";
inline const std::string kChatEvent = "kqComProto";

// Qt's default TLS configuration with `cas` as its only CAs: the test
// servers' own, the system store playing no part.
QSslConfiguration TrustingOnly(const QList<QSslCertificate>& cas);

// A client with the quick retries that trusts the CAs of `ca_file` and
// reports to `log`.
std::unique_ptr<sio::client> MakeTestClient(ListenerLog* log, const QString& ca_file);

// The rows of a server-side disconnect: columns close_transport (the whole
// connection ends, or only the namespace is left) and expected (the listener
// lines from the connect on).
void AddServerDisconnectRows();
