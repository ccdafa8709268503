// Draws every picture of the resource bundle from the icon table and writes
// them below the given folder (the bundle's source folder when regenerating).
#include "GifWriter.h"
#include "IconTable.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

// Renders the still icons first and then the animations, writing each to its own file below the
// folder given as the sole argument. A file that cannot be written is reported on stderr and
// counted, and the run goes on with the next one. The exit code is 0 when everything was written,
// 1 after a failed write and 2 for a wrong argument count.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() != 2) {
        err << "usage: vl_iconmaker <output folder>\n";
        return 2;
    }
    const QDir out(args.at(1));
    int failures = 0;
    for (const IconSpec& icon : StillIcons()) {
        QImage image(icon.size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        icon.paint(image);
        const QString path = out.filePath(icon.file);
        QDir().mkpath(QFileInfo(path).path());
        if (!image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG", 9)) {
            err << "cannot write " << path << "\n";
            ++failures;
        }
    }
    for (const AnimationSpec& animation : Animations()) {
        QVector<QImage> frames;
        for (int i = 0; i < animation.frame_count; ++i) {
            // A new QImage holds uninitialised pixels and this one is not filled, so paint has to
            // cover the whole frame.
            QImage frame(animation.size, QImage::Format_RGB32);
            animation.paint(frame, i);
            frames.append(frame);
        }
        const QString path = out.filePath(animation.file);
        QDir().mkpath(QFileInfo(path).path());
        if (!WriteGif(path, frames, animation.delay_ms)) {
            err << "cannot write " << path << "\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
