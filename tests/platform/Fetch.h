#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPair>
#include <QString>

class QNetworkAccessManager;

// One finished HTTPS exchange, read before the reply is released.
struct FetchResult {
    bool finished = false;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QList<QSslError> ssl_errors;
    int status = 0;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    qint64 elapsed_ms = 0;

    QByteArray Header(const QByteArray& name) const;  // first value, case-insensitive
    QList<QByteArray> Headers(const QByteArray& name) const;
};

// Sends a request and waits (bounded) for its end.
FetchResult Fetch(QNetworkAccessManager& manager, const QNetworkRequest& request,
                  const QByteArray& verb = QByteArrayLiteral("GET"), const QByteArray& body = QByteArray());
