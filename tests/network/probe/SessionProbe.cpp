// One short run of the saved session, for the tests of its secrets:
//   session_probe save <sessionid>   logs user 5 in with that session id
//   session_probe read               prints the saved session id
#include "common/MetaTypes.h"
#include "session/CurrentUserInfo.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RegisterMetaTypes();
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "save" && argc > 2) {
        SaveCurrentUserInfo(QJsonArray{QJsonObject{
            {QStringLiteral("user"),
             QJsonObject{{QStringLiteral("id"), 5}, {QStringLiteral("nickname"), QStringLiteral("n")}}},
            {QStringLiteral("organization"), QJsonObject{{QStringLiteral("id"), 9}}}}});
        SaveSessionid(QString::fromUtf8(argv[2]));
        return 0;
    }
    if (mode == "read") {
        std::printf("%s\n", GetCurrentUserInfo().sessionid.toUtf8().constData());
        return 0;
    }
    return 2;
}
