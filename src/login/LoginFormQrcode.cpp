// The QR-code page: a code the mobile app scans, renewed every minute and
// polled until the phone confirms the login, one poll at a time, each a
// second after the last one's answer. When no code comes, the user is told
// and it is asked for again soon; when the state replies cannot be read, the
// user is told and the code renewed.
#include "LoginForm.h"

#include "LoginFailureText.h"
#include "LoginWidgets.h"
#include "QrcodeRhythm.h"
#include "common/ServerSettings.h"
#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"
#include "network/ApiEndpoints.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "session/CurrentUserInfo.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/WidgetUtilities.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkReply>
#include <QTimer>
#include <QVBoxLayout>

using namespace login_ui;

QWidget* LoginForm::BuildQrcodePage()
{
    auto* page = new QWidget(center_container_);
    page->setObjectName(QStringLiteral("qrcode_page_"));
    page->setFixedSize(572, 419);

    qrcode_label_ = new QLabel(page);
    qrcode_label_->setObjectName(QStringLiteral("qrcode_label_"));
    qrcode_label_->setFixedSize(240, 240);
    qrcode_label_->setScaledContents(true);
    qrcode_label_->setStyleSheet(QStringLiteral("background: #F5F5F5;"));
    qrcode_label_->move(166, 48);

    qrcode_logo_label_ = MakeImage(page, kImgLogo, QSize(50, 50));
    qrcode_logo_label_->setObjectName(QStringLiteral("qrcode_logo_label_"));
    qrcode_logo_label_->setStyleSheet(QStringLiteral("background: white;"));
    qrcode_logo_label_->move(261, 143);
    qrcode_logo_label_->hide();

    // "打开 VeloraAPP" over "扫一扫", both lines centred under the code.
    auto* caption = new QWidget(page);
    caption->setObjectName(QStringLiteral("qrcode_caption_"));
    caption->setFixedSize(page->width(), 48);
    caption->move(0, 310);
    auto* first_line = new QHBoxLayout;
    first_line->setContentsMargins(0, 0, 0, 0);
    first_line->setSpacing(5);
    first_line->addStretch();
    first_line->addWidget(
        MakeLabel(caption, QStringLiteral("打开"), TextStyle(18, QStringLiteral("#333333"))));
    first_line->addWidget(
        MakeLabel(caption, QStringLiteral("VeloraAPP"),
                  QStringLiteral("font-family: ") + kUiFontFamily +
                      QStringLiteral(";font-size: 18px;font-weight: bold;color: #216AE9;")));
    first_line->addStretch();
    auto* scan_label = MakeLabel(caption, QStringLiteral("扫一扫"), TextStyle(18, QStringLiteral("#333333")));
    scan_label->setAlignment(Qt::AlignCenter);
    auto* caption_layout = new QVBoxLayout(caption);
    caption_layout->setContentsMargins(0, 0, 0, 0);
    caption_layout->setSpacing(0);
    caption_layout->addLayout(first_line);
    caption_layout->addWidget(scan_label);
    return page;
}

void LoginForm::GetQrcodeLoginId()
{
    qrcode_confirmed_ = false;
    qrcode_unreadable_states_ = 0;
    qrcode_retry_timer_->stop();
    qrcode_logo_label_->hide();
    Await(NetworkManager::instance()->GetQrcodeLoginId(), &LoginForm::OnGetQrcodeLoginIdRequestFinished);
}

void LoginForm::OnGetQrcodeLoginIdRequestFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    // A code that arrives after the user left the QR-code page (or after a
    // login was confirmed) would restart the timers there: it is dropped.
    if (!qrcode_mode_ || qrcode_confirmed_ || login_completed_) {
        return;
    }
    const QString id =
        reply->error() == QNetworkReply::NoError
            ? QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("id")).toString()
            : QString();
    if (id.isEmpty()) {
        // No code to show: a code for an empty id would be polled in vain.
        RetryQrcodeLoginId(UnusableReplyText(reply.get()));
        return;
    }
    qrcode_login_id_ = id;
    ResetQrcodeRetry();

    const QString text = ServerSettings::instance().ApiRoot() + QLatin1String(endpoint::kQrcodeLoginState) +
                         QStringLiteral("?id=") + qrcode_login_id_;
    qrcode_label_->setPixmap(CreateQrcodePixmap(text, qrcode_label_->size()));
    qrcode_logo_label_->show();

    if (!qrcode_renewal_timer_->isActive()) {
        qrcode_renewal_timer_->start();
    }
    if (!qrcode_poll_timer_->isActive()) {
        qrcode_poll_timer_->start();
    }
}

void LoginForm::RetryQrcodeLoginId(const QString& text)
{
    if (qrcode_failed_codes_++ > 0) {
        qrcode_retry_timer_->setInterval(
            qMin(2 * qrcode_retry_timer_->interval(), qrcode_rhythm::kRenewalMs));
    }
    qrcode_retry_timer_->start();
    // Last: the toast runs an event loop, and nothing here acts after it.
    MessageBoxForm::ShowToast(text);
}

void LoginForm::ResetQrcodeRetry()
{
    if (qrcode_failed_codes_ > 0) {
        qrcode_failed_codes_ = 0;
        qrcode_retry_timer_->setInterval(qrcode_rhythm::kFirstRetryMs);
    }
}

void LoginForm::GetSessionidForLoginQrcodeId()
{
    // The tick of a poll still unanswered is skipped; its answer, or its
    // bound, restarts the interval.
    if (qrcode_poll_outstanding_) {
        return;
    }
    qrcode_poll_outstanding_ = true;
    Await(NetworkManager::instance()->CheckLoginState(qrcode_login_id_), &LoginForm::CheckLoginState);
}

void LoginForm::CheckLoginState()
{
    const ReplyRelease reply = TakeReply(sender());
    qrcode_poll_outstanding_ = false;
    // The next poll goes an interval after this answer; a stopped timer
    // stays stopped.
    if (qrcode_poll_timer_->isActive()) {
        qrcode_poll_timer_->start();
    }
    if (reply->error() != QNetworkReply::NoError) {
        return;
    }
    // A poll sent before the user left the page, or for a code already
    // confirmed, may still hand over a key: none goes on.
    if (qrcode_confirmed_ || login_completed_ || !qrcode_mode_) {
        return;
    }
    const QJsonDocument document = QJsonDocument::fromJson(reply->readAll());
    if (!document.isObject()) {
        OnUnreadableLoginState();
        return;
    }
    qrcode_unreadable_states_ = 0;
    const QString session_key = document.object().value(QStringLiteral("session_key")).toString();
    if (session_key.isEmpty()) {
        return;
    }
    qrcode_confirmed_ = true;
    StopQrcodeTimers();
    SaveSessionid(session_key);
    NetworkManager::instance()->SetSessionidCookie(session_key);
    RequestCsrftoken(LoginRoad::Qrcode);
}

void LoginForm::OnUnreadableLoginState()
{
    // A confirmation on the phone could be hidden in what cannot be read: the
    // user is not left waiting on a code whose state the client cannot see.
    if (++qrcode_unreadable_states_ < qrcode_rhythm::kUnreadableStateLimit) {
        return;
    }
    StopQrcodeTimers();
    GetQrcodeLoginId();
    // Last: the toast runs an event loop, and nothing here acts after it.
    MessageBoxForm::ShowToast(kLoginFailedText);
}

void LoginForm::AbandonQrcodeLogin()
{
    // The QR road saved the session id and the CSRF token on its way; a login
    // that does not complete keeps neither.
    ClearCurrentUserInfo();
    // A new code only where the QR-code page still shows; a switch back asks
    // for one.
    if (qrcode_mode_) {
        GetQrcodeLoginId();
    }
}
