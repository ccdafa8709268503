#pragma once

#include <QString>

class QNetworkReply;

// What the login road tells a user whose login a request failed: the network
// only when no answer came, the login itself when the server answered with
// something the road cannot use.
namespace login_ui {

// No answer came in time, or none at all (refused, cut off, TLS).
const QString kNetworkFailureText = QStringLiteral("请检查网络状态");
// The server answered, but not with what the road needs.
const QString kLoginFailedText = QStringLiteral("登录失败，请重新尝试！");

// True when the reply ended for want of a network: its wait reached the login
// road's bound, or the transport failed before the server could answer.
bool NoAnswerCame(const QNetworkReply* reply);

// For a step that brought nothing usable: the network text when no answer
// came, the login failure text when the server answered (an error status, a
// redirect, a body that cannot be read).
QString UnusableReplyText(const QNetworkReply* reply);

// For a step whose failures have a text of their own: that text, unless the
// wait reached its bound, which is the network's fault.
QString FailureText(const QNetworkReply* reply, const QString& text);

}  // namespace login_ui
