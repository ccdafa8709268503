/*
 * Prepares an HTTP/1.1 request as raw bytes and sends such bytes over a TLS socket with blocking
 * waits. Building takes headers and cookies from the network manager, while sending uses just the
 * host, port and bytes it is given, so the two can happen at different times. One deadline covers
 * connecting, writing and waiting for the status line.
 */
#include "EndReportRequest.h"

#include "network/ApiEndpoints.h"
#include "network/NetworkManager.h"
#include "network/RequestPayload.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkCookie>
#include <QSslSocket>

namespace {

// Clamped at 0 because the socket's wait functions take -1 as no limit at all.
int Remaining(const QDeadlineTimer& deadline)
{
    return int(qMax<qint64>(0, deadline.remainingTime()));
}

}  // namespace

bool BuildEndReportLiveRequest(qint64 report_id, QString* host, quint16* port, QByteArray* request)
{
    const QUrl url = endpoint::ApiUrl(endpoint::kSurveySwitchToOff, payload::IdPath(report_id));
    if (url.scheme() != QLatin1String("https"))
        return false;
    NetworkManager* manager = NetworkManager::instance();
    const QNetworkRequest template_request = manager->CreateRequest(url);
    const QByteArray body =
        QJsonDocument(QJsonObject{{QStringLiteral("status"), 2}}).toJson(QJsonDocument::Compact);

    QByteArray host_header = url.host(QUrl::FullyEncoded).toUtf8();
    // A port other than 443 has to be named in the header, as in "host:8443".
    if (url.port(443) != 443)
        host_header += ':' + QByteArray::number(url.port());
    QByteArray text =
        "PUT " + url.path(QUrl::FullyEncoded).toUtf8() + " HTTP/1.1\r\nHost: " + host_header + "\r\n";
    for (const QByteArray& name : template_request.rawHeaderList())
        text += name + ": " + template_request.rawHeader(name) + "\r\n";
    QByteArray cookies;
    for (const QNetworkCookie& cookie : manager->GetCookies()) {
        if (!cookies.isEmpty())
            cookies += "; ";
        cookies += cookie.toRawForm(QNetworkCookie::NameAndValueOnly);
    }
    if (!cookies.isEmpty())
        text += "Cookie: " + cookies + "\r\n";
    // The length counts the body's bytes, 12 for {"status":2}; the empty line before the body ends
    // the headers.
    text += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
            "\r\nConnection: close\r\n\r\n" + body;

    *host = url.host();
    *port = quint16(url.port(443));
    *request = text;
    return true;
}

int SendPreparedRequest(const QString& host, quint16 port, const QByteArray& request, int timeout_ms)
{
    const QDeadlineTimer deadline(timeout_ms);
    QSslSocket socket;
    socket.connectToHostEncrypted(host, port);
    if (!socket.waitForEncrypted(Remaining(deadline)))
        return -1;
    socket.write(request);
    // write() has just filled the socket's buffer; without an event loop, these waits are what
    // sends it.
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(Remaining(deadline)))
            return -1;
    }
    // Asked before waiting, since the line may have come in during the writes and no more data
    // need follow.
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(Remaining(deadline)))
            return -1;
    }
    // "HTTP/1.1 200 OK"
    const QList<QByteArray> status_line = socket.readLine().split(' ');
    bool ok = false;
    // The second field is the status, 200 in the line above; a field that is no number gives -1.
    const int status = status_line.size() >= 2 ? status_line.at(1).toInt(&ok) : 0;
    return ok ? status : -1;
}
