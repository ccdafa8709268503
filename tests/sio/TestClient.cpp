/*
 * Builds what the client tests have in common: a TLS configuration with a given CA list, a client
 * set up with it, and the data rows for a disconnect made by the server.
 */
#include "TestClient.h"

#include "ListenerLog.h"
#include "sio/Client.h"

#include <QSslCertificate>
#include <QStringList>
#include <QTest>

QSslConfiguration TrustingOnly(const QList<QSslCertificate>& cas)
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setCaCertificates(cas);
    return config;
}

std::unique_ptr<sio::client> MakeTestClient(ListenerLog* log, const QString& ca_file)
{
    auto client = std::make_unique<sio::client>();
    client->SetReconnectDelay(kFirstDelayMs, kMaxDelayMs);
    // An unreadable file gives an empty list, which leaves the client no CA to accept a server by.
    client->SetSslConfiguration(TrustingOnly(QSslCertificate::fromPath(ca_file)));
    // The log is attached to the client object itself, whose address stays the same when the
    // unique_ptr is returned.
    log->Attach(*client);
    return client;
}

void AddServerDisconnectRows()
{
    QTest::addColumn<bool>("close_transport");
    QTest::addColumn<QStringList>("expected");
    // The 50 in "reconnect 1 50" is kFirstDelayMs, so changing that constant breaks this row.
    QTest::newRow("connection ended: reconnects")
        << true << QStringList{QStringLiteral("opened"),
                               QStringLiteral("socket opened /chat"),
                               QStringLiteral("socket closed /chat"),
                               QStringLiteral("closed 1"),
                               QStringLiteral("reconnect 1 50"),
                               QStringLiteral("reconnecting"),
                               QStringLiteral("opened"),
                               QStringLiteral("socket opened /chat")};
    QTest::newRow("namespace left: stays out")
        << false
        << QStringList{QStringLiteral("opened"), QStringLiteral("socket opened /chat"),
                       QStringLiteral("socket closed /chat")};
}
