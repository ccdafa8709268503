#include "LoginFailureText.h"

#include "network/ReplyBound.h"

#include <QNetworkReply>

namespace login_ui {

bool NoAnswerCame(const QNetworkReply* reply)
{
    if (BoundExpired(reply)) {
        return true;
    }
    // Qt numbers the failures of the connection and of a proxy below 200;
    // from there on the server (or what it sent) is at fault.
    const QNetworkReply::NetworkError error = reply->error();
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

QString UnusableReplyText(const QNetworkReply* reply)
{
    return NoAnswerCame(reply) ? kNetworkFailureText : kLoginFailedText;
}

QString FailureText(const QNetworkReply* reply, const QString& text)
{
    return BoundExpired(reply) ? kNetworkFailureText : text;
}

}  // namespace login_ui
