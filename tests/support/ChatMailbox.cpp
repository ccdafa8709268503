#include "ChatMailbox.h"

#include "FakePlatform.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QVariant>

namespace vltest {

ChatMailbox::ChatMailbox(const FakePlatform* platform, const QString& journal_file)
    : platform_(platform), journal_file_(journal_file)
{
}

QString ChatMailbox::Post(const QJsonObject& envelope) const
{
    return platform_
        ->Control(QStringLiteral("POST"), QStringLiteral("/mailbox"),
                  QJsonObject{{QStringLiteral("type"), QStringLiteral("comproto.ZEPMSG")},
                              {QStringLiteral("message"), envelope}})
        .toObject()
        .value(QStringLiteral("id"))
        .toString();
}

int ChatMailbox::Resend(const QString& id) const
{
    return platform_
        ->Control(QStringLiteral("POST"), QStringLiteral("/mailbox/resend"),
                  QJsonObject{{QStringLiteral("id"), id}})
        .toObject()
        .value(QStringLiteral("delivered"))
        .toInt();
}

QStringList ChatMailbox::Waiting() const
{
    return platform_->Control(QStringLiteral("GET"), QStringLiteral("/mailbox"))
        .toObject()
        .value(QStringLiteral("waiting"))
        .toVariant()
        .toStringList();
}

int ChatMailbox::AcknowledgementsOf(const QString& id) const
{
    QFile journal(journal_file_);
    if (!journal.open(QIODevice::ReadOnly))
        return -1;
    int acks = 0;
    for (const QByteArray& line : journal.readAll().split('\n')) {
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        if (entry.value(QStringLiteral("kind")).toString() == QLatin1String("ack") &&
            entry.value(QStringLiteral("id")).toString() == id)
            ++acks;
    }
    return acks;
}

}  // namespace vltest
