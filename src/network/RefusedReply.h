#pragma once

#include <QNetworkReply>

// A reply for a request that is not sent: it fails with "access denied" once
// control returns to the event loop, like a reply the server refused.
class RefusedReply : public QNetworkReply {
    Q_OBJECT

public:
    RefusedReply(const QUrl& url, QObject* parent);

    void abort() override {}

signals:
    // Emitted right before finished(), so the manager sees it first.
    void Refused(QNetworkReply* reply);

protected:
    qint64 readData(char*, qint64) override { return -1; }
};
