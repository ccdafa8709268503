#pragma once

#include <QNetworkAccessManager>

// The API client's access manager. Each reply it makes is bounded in whole
// by "network/request_bound_ms" (BoundReply), besides the idle bound of its
// request: a reply that trickles in a byte at a time never goes idle, and
// would keep its form waiting with nothing shown.
class BoundedAccessManager : public QNetworkAccessManager {
    Q_OBJECT

public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* outgoing_data) override;
};
