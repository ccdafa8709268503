/*
 * Helpers that wait for a reply and turn text into form bytes and back.
 */
#include "NetworkTestSupport.h"

#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

namespace nettest {

bool WaitFinished(QNetworkReply* reply)
{
    if (!reply)
        return false;
    // The spy only sees signals emitted after it exists, so waiting on a finished reply would time
    // out.
    if (reply->isFinished())
        return true;
    QSignalSpy spy(reply, &QNetworkReply::finished);
    return spy.wait(20000);
}

QByteArray FormEncode(const QString& text)
{
    return text.toUtf8().toPercentEncoding("*", "~").replace("%20", "+");
}

QList<QPair<QString, QString>> FormDecode(const QByteArray& body)
{
    QList<QPair<QString, QString>> pairs;
    if (body.isEmpty())
        return pairs;
    for (QByteArray pair : body.split('&')) {
        // Done before percent decoding, so that %2B still gives a real plus: "1%2B1+" becomes "1+1
        // ".
        pair.replace('+', ' ');
        const int equals = pair.indexOf('=');
        pairs.append({QString::fromUtf8(QByteArray::fromPercentEncoding(pair.left(equals))),
                      QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(equals + 1)))});
    }
    return pairs;
}

}  // namespace nettest
