/*
 * Makes the material that media tests play and show: PDFs from Qt's writer, damaged copies, clips
 * from the ffmpeg program, PNG pictures, a player in a window and a small HTTP server. Clips and
 * pictures go into folders that FixtureDir creates; a clip is reused when its file exists, a
 * picture is written anew. The writers report failure as false or an empty path, which the caller
 * has to check. The server answers from socket signals, so its thread's event loop must run while
 * a client waits.
 */
#include "MediaFixtures.h"

#include "media/MpvObject.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>

#include "media/MpvGlWidget.h"

namespace mediatest {

bool WritePdf(const QString& path, const QList<PdfPagePlan>& pages)
{
    if (pages.isEmpty())
        return false;
    QPdfWriter writer(path);
    writer.setResolution(72);  // painter units are points
    // Declared after the writer so that on an early return the painter is destroyed, and ended,
    // before the device it paints on.
    QPainter painter;
    for (int i = 0; i < pages.size(); ++i) {
        const PdfPagePlan& page = pages.at(i);
        // Size and margins are set before begin or newPage, because they apply to the page started
        // next. ExactMatch keeps an unusual size from being replaced by a near standard one, and
        // zero margins put the painter's origin at the page corner.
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
    // Ending the painter finishes the file, so its result decides.
    return painter.end();
}

bool WriteTruncatedCopy(const QString& source, const QString& target, qint64 bytes)
{
    QFile in(source);
    QFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A source shorter than the wanted length is copied whole, which still counts as success.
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
    // Searching backwards finds the header of the object that holds the kids; the match starts
    // after its number.
    const int pages_obj = data.lastIndexOf(" 0 obj", kids);
    const int first_end = data.indexOf(" 0 R\n", kids);
    // The text searched for is 5 characters long, so the second reference starts right behind the
    // first one's line break.
    const int second_start = first_end + 5;
    const int second_end = data.indexOf(" 0 R\n", second_start);
    if (pages_obj < 0 || first_end < 0 || second_end < 0)
        return false;
    // The number stands between the last line break and the match, which is "3" in the example.
    const int pages_num = data.lastIndexOf('\n', pages_obj) + 1;
    const QByteArray pages_ref = data.mid(pages_num, pages_obj - pages_num);
    const int old_size = second_end - second_start;
    // A shorter number is padded: "12" becomes "3 ", and the entry reads "3  0 R" with a harmless
    // extra blank. A longer one would not fit.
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
    // Both channels are merged so that the warning below shows what ffmpeg printed on either.
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    // With -y ffmpeg overwrites an existing file instead of asking.
    ffmpeg.start(
        QStringLiteral("ffmpeg"),
        QStringList{QStringLiteral("-y"), QStringLiteral("-loglevel"), QStringLiteral("error")} + arguments);
    // The wait is also false when the program could not be started. A run that takes longer than
    // two minutes is killed when the QProcess is destroyed.
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitStatus() != QProcess::NormalExit ||
        ffmpeg.exitCode() != 0) {
        qWarning().noquote() << "ffmpeg failed:" << arguments.join(QLatin1Char(' '))
                             << QString::fromLocal8Bit(ffmpeg.readAll());
        return false;
    }
    return true;
}

namespace {
// The name alone decides whether a clip exists: the same name with other arguments gives the
// earlier file, so a different clip needs a name of its own.
QString MadeOnce(const QString& name, const QStringList& arguments)
{
    const QString path = QDir(FixtureDir(QStringLiteral("clips"))).filePath(name);
    if (QFile::exists(path))
        return path;
    return RunFfmpeg(arguments + QStringList{path}) ? path : QString();
}
}  // namespace

QString TestPatternClip()
{
    // Both sources would run on without end; -t 2 stops them.
    return MadeOnce(
        QStringLiteral("pattern.mkv"),
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("testsrc=size=320x240:rate=25"), QStringLiteral("-f"), QStringLiteral("lavfi"),
         QStringLiteral("-i"), QStringLiteral("sine=frequency=440"), QStringLiteral("-t"),
         QStringLiteral("2"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")});
}

QString SolidRedClip()
{
    return MadeOnce(QStringLiteral("red.mkv"),
                    {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("color=c=red:size=320x240:rate=25"), QStringLiteral("-t"),
                     QStringLiteral("2"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")});
}

QString ToneClip(const QString& name, double seconds, int frequency)
{
    // ffmpeg picks the file format from the ending of the name, so the name has to carry a
    // suitable one.
    return MadeOnce(name, {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                           QStringLiteral("sine=frequency=%1:duration=%2").arg(frequency).arg(seconds)});
}

QString PatternClipOfLength(const QString& name, double seconds)
{
    // One decimal matches the frame rate below: at 10 frames a second, 0.1 s is one frame.
    const QString length = QString::number(seconds, 'f', 1);
    // With -g 10 a keyframe comes at least once in 10 frames, or each second, so a seek finds one
    // close by.
    return MadeOnce(name,
                    {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("testsrc=size=160x120:rate=10:duration=") + length, QStringLiteral("-f"),
                     QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("sine=frequency=440:duration=") + length, QStringLiteral("-pix_fmt"),
                     QStringLiteral("yuv420p"), QStringLiteral("-g"), QStringLiteral("10")});
}

QString WriteTestImage(const QString& name, const QSize& size, const QColor& left, const QColor& right)
{
    QImage image(size, QImage::Format_RGB32);
    // The right colour fills everything and the left is painted over it, so an odd column goes to
    // the right: 5 wide gives 2 and 3.
    image.fill(right);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, size.width() / 2, size.height()), left);
    painter.end();
    const QString path = QDir(FixtureDir(QStringLiteral("images"))).filePath(name);
    return image.save(path, "PNG") ? path : QString();
}

void UseNullAudio(MpvObject& player)
{
    emit player.ctrlSetPropertyVariant(QStringLiteral("ao"), QStringLiteral("null"));
}

// The window is declared before the player and so exists when the player takes it as parent. As
// the parent it also deletes the player.
PlayerWindow::PlayerWindow() : player(new MpvObject(&window, QString()))
{
    UseNullAudio(*player);
    window.resize(400, 300);
    player->mpvWidget()->setParent(&window);
    player->mpvWidget()->setGeometry(0, 0, 400, 300);
    window.show();
}

OneFileHttpServer::OneFileHttpServer(const QString& file) : file_(file)
{
    connect(this, &QTcpServer::newConnection, this, &OneFileHttpServer::Serve);
    // No port is named, so the system picks a free one, which Url asks for.
    listen(QHostAddress::LocalHost);
}

QString OneFileHttpServer::Url() const
{
    return QStringLiteral("http://127.0.0.1:%1/%2").arg(serverPort()).arg(QFileInfo(file_).fileName());
}

void OneFileHttpServer::Serve()
{
    while (QTcpSocket* socket = nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // A request may arrive in pieces. The "buffer" property gathers them until the blank line
        // that ends the header, and "request", once set, makes later data be ignored. The socket
        // is the connection's context, so the lambda goes with it.
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            if (!socket->property("request").toByteArray().isEmpty())
                return;
            const QByteArray request = socket->property("buffer").toByteArray() + socket->readAll();
            socket->setProperty("buffer", request);
            if (!request.contains("\r\n\r\n"))
                return;
            socket->setProperty("request", request);
            QFile file(file_);
            if (!file.open(QIODevice::ReadOnly)) {
                socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                socket->disconnectFromHost();
                return;
            }
            const qint64 size = file.size();
            qint64 from = 0;
            // Just the start of a range is used, and the answer runs to the end of the file:
            // "bytes=100-" of 1000 bytes gives a length of 900 and the range 100-999/1000.
            const QRegularExpressionMatch range =
                QRegularExpression(QStringLiteral("Range: bytes=(\\d+)-"),
                                   QRegularExpression::CaseInsensitiveOption)
                    .match(QString::fromLatin1(request));
            if (range.hasMatch())
                from = qMin(range.captured(1).toLongLong(), size);
            file.seek(from);
            QByteArray head = range.hasMatch() ? QByteArray("HTTP/1.1 206 Partial Content\r\n")
                                               : QByteArray("HTTP/1.1 200 OK\r\n");
            head += "Content-Type: video/x-matroska\r\nAccept-Ranges: bytes\r\nConnection: close\r\n";
            head += "Content-Length: " + QByteArray::number(size - from) + "\r\n";
            if (range.hasMatch())
                head += "Content-Range: bytes " + QByteArray::number(from) + '-' +
                        QByteArray::number(size - 1) + '/' + QByteArray::number(size) + "\r\n";
            socket->write(head + "\r\n" + file.readAll());
            // The socket closes after the waiting bytes are written, so the answer is not cut off.
            socket->disconnectFromHost();
        });
    }
}

QString FixtureDir(const QString& name)
{
    const QString dir = QDir::temp().filePath(name);
    // mkpath also succeeds for a folder that exists, so repeated calls are fine.
    QDir().mkpath(dir);
    return dir;
}

}  // namespace mediatest
