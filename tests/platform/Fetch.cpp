/*
 * Turns Qt's asynchronous reply into a blocking call that waits up to 15 seconds and copies what
 * the tests need into a FetchResult.
 */
#include "Fetch.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QSignalSpy>

QByteArray FetchResult::Header(const QByteArray& name) const
{
    const QList<QByteArray> all = Headers(name);
    return all.isEmpty() ? QByteArray() : all.first();
}

QList<QByteArray> FetchResult::Headers(const QByteArray& name) const
{
    QList<QByteArray> values;
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            values.append(header.second);
    }
    return values;
}

FetchResult Fetch(QNetworkAccessManager& manager, const QNetworkRequest& request, const QByteArray& verb,
                  const QByteArray& body)
{
    FetchResult result;
    QElapsedTimer clock;
    clock.start();
    QNetworkReply* reply = manager.sendCustomRequest(request, verb, body);
    // Errors are recorded but not ignored, so an untrusted certificate still fails the request.
    QObject::connect(reply, &QNetworkReply::sslErrors,
                     [&result](const QList<QSslError>& errors) { result.ssl_errors = errors; });
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // A reply that has already finished will not signal again, and waiting for it would cost the
    // full 15 seconds.
    if (!reply->isFinished())
        finished.wait(15000);
    // Read before abort(), which itself finishes the reply and would hide the timeout.
    result.finished = reply->isFinished();
    result.elapsed_ms = clock.elapsed();
    if (!result.finished)
        reply->abort();
    result.error = reply->error();
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    result.headers = reply->rawHeaderPairs();
    reply->deleteLater();
    return result;
}
