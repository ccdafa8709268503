/*
 * Ends a live report in two stages: the recorder is told to stop at once, then the server is
 * asked, and the shared live state is cleared only in the reply's success branch.
 */
#include "mainwindow/LiveReportExit.h"

#include "common/FfmpegAccessHelper.h"
#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "widgets/MessageBoxForm.h"

#include <QNetworkReply>

namespace {

const QString kTextEndLiveFailed = QStringLiteral("结束直播失败，请检查网络后重试！");

void ShowEndLiveFailed()
{
    MessageBoxForm::ShowToast(kTextEndLiveFailed);
}

}  // namespace

void StopLiveReportForExit(QObject* context)
{
    emit SignalForwarder::instance()->ReportLiveRecorderEnd();
    // The switch-off endpoint names the survey; the report's own id is another
    // number and would switch off someone else's survey.
    const qint64 survey_id = FfmpegAccessHelper::instance()->survey_id_;
    // A zero id and a request that was not made both end in the null branch below.
    QNetworkReply* reply = survey_id != 0 ? NetworkManager::instance()->EndReportLive(survey_id) : nullptr;
    if (!reply) {
        qCWarning(lcMainWindow) << "MainForm: the live report has no survey id to switch off";
        ShowEndLiveFailed();
        return;
    }
    // With `context` as receiver, the lambda does not run once that object is destroyed.
    QObject::connect(reply, &QNetworkReply::finished, context, [reply]() {
        const ReplyRelease release(reply);
        if (reply->error() != QNetworkReply::NoError) {
            // The API client has logged the failure.
            ShowEndLiveFailed();
            return;
        }
        qCDebug(lcMainWindow) << "MainForm: the live report has ended";
        FfmpegAccessHelper* live = FfmpegAccessHelper::instance();
        // Cleared before ReportEnd goes out, so its directly connected receivers already find the
        // report over; MainForm may quit on that signal.
        live->is_live_ = false;
        live->report_id_ = 0;
        live->survey_id_ = 0;
        emit SignalForwarder::instance()->ReportEnd();
    });
}
