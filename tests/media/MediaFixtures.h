#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QWidget>

class MpvObject;

namespace mediatest {

// One page of a generated PDF: its size in points and one filled rectangle
// (in points; the whole page when empty). An invalid colour paints nothing,
// which leaves the page transparent.
struct PdfPagePlan {
    QSizeF size;
    QColor fill;
    QRectF area;
};

// Writes a PDF with Qt's own PDF writer, one page per plan.
bool WritePdf(const QString& path, const QList<PdfPagePlan>& pages);

// Copies the first `bytes` bytes of a file.
bool WriteTruncatedCopy(const QString& source, const QString& target, qint64 bytes);

// Copies a PDF, replacing the page tree's entry of the second page by a
// reference back to the page tree itself, so that loading that page (and any
// after it) meets a cycle.
bool WriteCopyWithLoopedSecondPage(const QString& source, const QString& target);

// Runs ffmpeg with the arguments (after "-y -loglevel error"); false, with the
// reason in the test log, when it fails.
bool RunFfmpeg(const QStringList& arguments);

// Media made by ffmpeg on first use, in the sandboxed temp folder; empty when
// ffmpeg fails.
QString TestPatternClip();  // 2 s of 320x240 test pattern at 25 fps with a tone
QString SolidRedClip();     // 2 s of 320x240 solid red at 25 fps, no sound
QString ToneClip(const QString& name, double seconds, int frequency);  // WAV
// A clip of the test pattern of that length (and exactly that duration), at
// 160x120 and 10 fps with a tone, so that even a long one is made at once.
QString PatternClipOfLength(const QString& name, double seconds);

// A picture of that size in two colours (left and right half), as PNG.
QString WriteTestImage(const QString& name, const QSize& size, const QColor& left, const QColor& right);

// There is no sound card in the test machine: the player writes to mpv's null
// audio output.
void UseNullAudio(MpvObject& player);

// A player laid into a shown 400 x 300 window the way the forms do it: the
// player is the window's child before its video widget is put in the window.
class PlayerWindow {
public:
    PlayerWindow();
    QWidget window;
    MpvObject* player;
};

// Serves one file over plain HTTP on 127.0.0.1 (ranges included, as the
// player's demuxer seeks), so that http addresses can be played locally.
class OneFileHttpServer : public QTcpServer {
    Q_OBJECT
public:
    explicit OneFileHttpServer(const QString& file);
    QString Url() const;

private:
    void Serve();
    QString file_;
};

// A folder for the fixtures of one test class under the sandboxed temp folder.
QString FixtureDir(const QString& name);

}  // namespace mediatest
