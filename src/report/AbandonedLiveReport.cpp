/*
 * Sends one request to end a report and logs a failure; the caller gets no result and nothing is
 * retried.
 */
#include "AbandonedLiveReport.h"

#include "common/Logging.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"

void EndAbandonedLiveReport(qint64 report_id)
{
    if (report_id == 0)
        return;
    qCDebug(lcReport) << "report" << report_id << "went live for a form that gave it up; switching it off";
    QNetworkReply* reply = NetworkManager::instance()->EndReportLive(report_id);
    // The reply is also the context object, so the connection ends with it.
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, report_id]() {
        const ReplyRelease release(reply);
        if (reply->error() != QNetworkReply::NoError)
            qCWarning(lcReport) << "report" << report_id << "could not be switched off:" << reply->error();
    });
}
