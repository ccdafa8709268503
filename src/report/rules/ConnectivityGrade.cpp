/*
 * Grades the server's answer from ping output: the first reply time is extracted and compared with
 * rising limits, so each test relies on those before it.
 */
#include "ConnectivityGrade.h"

#include <QRegularExpression>

NetworkConnectivityState GradeReplyTime(double milliseconds)
{
    if (milliseconds <= 64)
        return NetworkConnectivityState::Good;
    if (milliseconds < 128)
        return NetworkConnectivityState::Normal;
    if (milliseconds < 256)
        return NetworkConnectivityState::Bad;
    return NetworkConnectivityState::VeryBad;
}

NetworkConnectivityState GradePingOutput(const QString& output)
{
    // In "time=23.5 ms" the second group captures "23.5 ", which grades as Good.
    static const QRegularExpression reply_time(QStringLiteral("(=|<)(\\d+(\\.?\\d*)?\\ *)ms"));
    const QRegularExpressionMatch match = reply_time.match(output);
    if (!match.hasMatch())
        return NetworkConnectivityState::NoReply;
    // The number with any blanks before the unit; toDouble ignores them.
    return GradeReplyTime(match.captured(2).toDouble());
}
