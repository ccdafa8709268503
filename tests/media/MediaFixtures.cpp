#include "MediaFixtures.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>

namespace mediatest {

bool WritePdf(const QString& path, const QList<PdfPageSpec>& pages)
{
    if (pages.isEmpty())
        return false;
    QPdfWriter writer(path);
    writer.setResolution(72);  // painter units are points
    QPainter painter;
    for (int i = 0; i < pages.size(); ++i) {
        const PdfPageSpec& page = pages.at(i);
        writer.setPageSize(QPageSize(page.size, QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        if (i == 0) {
            if (!painter.begin(&writer))
                return false;
        } else if (!writer.newPage()) {
            return false;
        }
        if (page.fill.isValid())
            painter.fillRect(page.area.isEmpty() ? QRectF(QPointF(0, 0), page.size) : page.area, page.fill);
    }
    return painter.end();
}

bool WriteTruncatedCopy(const QString& source, const QString& target, qint64 bytes)
{
    QFile in(source);
    QFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray head = in.read(bytes);
    return out.write(head) == head.size();
}

bool WriteCopyWithLoopedSecondPage(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray data = in.readAll();
    // Qt's writer puts the page tree's kids one reference per line:
    // "/Kids \n[\n6 0 R\n12 0 R\n...", and the tree's own "3 0 obj" before it.
    const int kids = data.indexOf("/Kids");
    if (kids < 0)
        return false;
    const int pages_obj = data.lastIndexOf(" 0 obj", kids);
    const int first_end = data.indexOf(" 0 R\n", kids);
    const int second_start = first_end + 5;
    const int second_end = data.indexOf(" 0 R\n", second_start);
    if (pages_obj < 0 || first_end < 0 || second_end < 0)
        return false;
    const int pages_num = data.lastIndexOf('\n', pages_obj) + 1;
    const QByteArray pages_ref = data.mid(pages_num, pages_obj - pages_num);
    const int old_size = second_end - second_start;
    if (pages_ref.size() > old_size)
        return false;
    // Same length, so the cross-reference offsets stay right.
    data.replace(second_start, old_size, pages_ref.leftJustified(old_size, ' '));
    QFile out(target);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(data) == data.size();
}

bool RunFfmpeg(const QStringList& arguments)
{
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(
        QStringLiteral("ffmpeg"),
        QStringList{QStringLiteral("-y"), QStringLiteral("-loglevel"), QStringLiteral("error")} + arguments);
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitStatus() != QProcess::NormalExit ||
        ffmpeg.exitCode() != 0) {
        qWarning().noquote() << "ffmpeg failed:" << arguments.join(QLatin1Char(' '))
                             << QString::fromLocal8Bit(ffmpeg.readAll());
        return false;
    }
    return true;
}

QString FixtureDir(const QString& name)
{
    const QString dir = QDir::temp().filePath(name);
    QDir().mkpath(dir);
    return dir;
}

}  // namespace mediatest
