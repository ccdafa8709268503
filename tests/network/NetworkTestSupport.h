#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QNetworkReply;

namespace nettest {

// Waits (bounded) until the reply has finished; false on time-out.
bool WaitFinished(QNetworkReply* reply);

// The form encoding, written independently of the client's own encoder.
QByteArray FormEncode(const QString& text);
// Decodes a form body into its pairs, in order.
QList<QPair<QString, QString>> FormDecode(const QByteArray& body);

}  // namespace nettest
