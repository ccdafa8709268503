/*
 * Builds the ffmpeg arguments for the live audio push, checks the push address, masks it for logs
 * and works out the pause between restarts. The functions keep no state: a caller passes the last
 * delay back in to get the next one, and LivePushCommandLine reuses LivePushArguments so that the
 * log follows the real command.
 */
#include "LivePushCommand.h"

#include <QUrl>

#include <algorithm>

bool IsTrustedPushAddress(const QString& address)
{
    // StrictMode makes QUrl reject malformed input, where its default mode would try to mend it.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("rtmp") || scheme == QLatin1String("rtmps") ||
           scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QStringList LivePushArguments(const QString& device, const QString& address)
{
    return {QStringLiteral("-f"),
            QStringLiteral("pulse"),
            QStringLiteral("-i"),
            device,
            QStringLiteral("-vcodec"),
            QStringLiteral("libx264"),
            QStringLiteral("-acodec"),
            QStringLiteral("aac"),
            QStringLiteral("-b:a"),
            QStringLiteral("64k"),
            QStringLiteral("-strict"),
            QStringLiteral("-2"),
            QStringLiteral("-f"),
            QStringLiteral("flv"),
            address};
}

QString MaskedPushAddress(const QString& address)
{
    const QUrl url(address);
    if (!url.isValid() || url.host().isEmpty())
        return QStringLiteral("***");
    QString shown = url.scheme() + QStringLiteral("://") + url.host();
    if (url.port() != -1)
        shown += QLatin1Char(':') + QString::number(url.port());
    return shown + QStringLiteral("/***");
}

QString MaskPushAddressIn(const QString& text, const QString& address)
{
    if (address.isEmpty())
        return text;
    const QUrl url(address);
    // The same address can turn up decoded or percent-encoded, so each spelling is looked for.
    QStringList spellings{address, url.toString(), url.toString(QUrl::FullyEncoded)};
    QString path_and_query = url.path(QUrl::FullyEncoded);
    if (url.hasQuery())
        path_and_query += QLatin1Char('?') + url.query(QUrl::FullyEncoded);
    // A bare "/" or a short path gives nothing away and would mask too much.
    if (path_and_query.size() > 1)
        spellings.append(path_and_query);
    // Longest first, so a spelling that holds another is masked whole.
    std::sort(spellings.begin(), spellings.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QString masked = text;
    const QString replacement = MaskedPushAddress(address);
    for (const QString& spelling : qAsConst(spellings)) {
        if (!spelling.isEmpty())
            masked.replace(spelling, replacement);
    }
    return masked;
}

QString LivePushCommandLine(const QString& program, const QString& device, const QString& address)
{
    QStringList arguments = LivePushArguments(device, MaskedPushAddress(address));
    // Index 3 is the device in the list from LivePushArguments, so a change of order there has to
    // be followed here. The quotation marks are for the log only.
    arguments[3] = QLatin1Char('"') + device + QLatin1Char('"');
    return program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
}

int NextRestartDelayMs(int previous_delay_ms, qint64 run_ms)
{
    // Starting from 0, short runs give 1000, 2000, 4000, 8000 and then 10000 ms, as 16000 is
    // capped; a run of 30000 ms or more goes back to 1000.
    if (run_ms >= kLastingRunMs || previous_delay_ms <= 0)
        return kFirstRestartDelayMs;
    return std::min(previous_delay_ms * 2, kLongestRestartDelayMs);
}
