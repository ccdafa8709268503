#pragma once

#include <QMetaType>
#include <QString>

// How well the API server answers, from one piece of ping's output.
enum class NetworkConnectivityState {
    Good = 0,     // reply within 64 ms
    Normal = 1,   // under 128 ms
    Bad = 2,      // under 256 ms
    VeryBad = 3,  // 256 ms or more
    NoReply = 4,  // the output holds no reply time
};

Q_DECLARE_METATYPE(NetworkConnectivityState)

// The grade of the first reply time in the text ("=23ms", "=23 ms", "<1ms"):
// an "=" or "<", a number and "ms". Output without one grades as NoReply.
NetworkConnectivityState GradePingOutput(const QString& output);

// The grade of one reply time in milliseconds.
NetworkConnectivityState GradeReplyTime(double milliseconds);
