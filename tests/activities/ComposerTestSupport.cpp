/*
 * Makes real input files for the composer's tests and reads back what the fake platform received
 * from them. Pictures, sparse files and clips go into folders of their own under the temp
 * directory, and a maker that fails returns an empty path, so a test should check the path before
 * using it. The request helpers filter the platform's record by method and path. ShowComposer
 * builds the window the tests act on, and ResetPlatformAndSeams clears the state that would
 * otherwise pass from one test to the next.
 */
#include "ComposerTestSupport.h"

#include "ActivitiesTestSupport.h"
#include "activities/PostActivityForm.h"
#include "widgets/FileDialogHelper.h"
#include "widgets/MessageBoxForm.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QPainter>
#include <QProcess>
#include <QTest>
#include <QVBoxLayout>

namespace composertest {

namespace {

// The folder is made on demand, and mkpath also succeeds when it is already there. Equal names
// give equal paths, so a later write replaces the earlier file.
QString SandboxPath(const QString& folder, const QString& name)
{
    const QString dir = QDir::temp().filePath(folder);
    QDir().mkpath(dir);
    return QDir(dir).filePath(name);
}

}  // namespace

QString WriteImage(const QString& name, int width, int height, const char* format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(QStringLiteral("#7FB3E6")));
    QPainter painter(&image);
    // A mark at the centre, so a centred cut shows it.
    painter.fillRect(width / 2 - width / 8, height / 2 - height / 8, width / 4, height / 4,
                     QColor(0xE9, 0x6A, 0x21));
    // Painting ends before the save, so nothing is still drawing on the image when it is encoded.
    painter.end();
    const QString path = SandboxPath(QStringLiteral("composer-images"), name);
    return image.save(path, format) ? path : QString();
}

QString WriteSparseFile(const QString& name, qint64 size)
{
    const QString path = SandboxPath(QStringLiteral("composer-files"), name);
    QFile file(path);
    // Growing the empty file with resize sets its length without writing the bytes, which keeps
    // files near a size limit quick to make.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !file.resize(size))
        return QString();
    return path;
}

QString VideoClip(const QString& name, double seconds)
{
    const QString path = SandboxPath(QStringLiteral("composer-videos"), name);
    // A clip is made once and then reused by name alone. The length is not compared, so one name
    // must go with one length.
    if (QFile::exists(path))
        return path;
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-y"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                  QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("testsrc=size=320x240:rate=25:duration=%1").arg(seconds),
                  QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("anullsrc=r=44100:cl=mono:d=%1").arg(seconds), QStringLiteral("-shortest"),
                  QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-pix_fmt"),
                  QStringLiteral("yuv420p"), QStringLiteral("-c:a"), QStringLiteral("aac"), path});
    // waitForFinished is also false when ffmpeg could not be started or ran past 60 seconds, so
    // these cases end in the empty path too.
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return QString();
    return path;
}

QString Md5Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

QString FileMd5Hex(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash md5(QCryptographicHash::Md5);
    // The hash reads from the open file piece by piece, so a large upload need not be held in
    // memory whole.
    md5.addData(&file);
    return QString::fromLatin1(md5.result().toHex());
}

QJsonObject LastJsonBody(vltest::FakePlatform& platform, const QString& method, const QString& path)
{
    QJsonObject body;
    for (const vltest::ReceivedRequest& request : platform.Requests(path)) {
        // Each match overwrites the one before, which leaves the last. A body that is no JSON
        // object gives an empty object, the same as no request at all.
        if (request.method == method)
            body = QJsonDocument::fromJson(request.body).object();
    }
    return body;
}

int RequestCount(vltest::FakePlatform& platform, const QString& method, const QString& path)
{
    int count = 0;
    for (const vltest::ReceivedRequest& request : platform.Requests(path))
        count += request.method == method ? 1 : 0;
    return count;
}

void ResetPlatformAndSeams(vltest::FakePlatform& platform)
{
    platform.ClearReplies();
    platform.ClearRequests();
    platform.Control(QStringLiteral("DELETE"), QStringLiteral("/upload/errors"));
    // The answers and records of both seams are static, so they outlive a test unless they are
    // reset here.
    MessageBoxForm::ResetSeam();
    FileDialogHelper::Reset();
}

VLFavoGroup KindsCircle()
{
    VLFavoGroup group;
    group.id = activitytest::kKindsCircle;
    group.name = QStringLiteral("高一年级组");
    return group;
}

QStringList ShownTexts()
{
    QStringList texts;
    for (const MessageBoxForm::Shown& shown : MessageBoxForm::ShownBoxes())
        texts << shown.text;
    return texts;
}

std::unique_ptr<QWidget> ShowComposer(PostActivityForm** form)
{
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("composer_window_"));
    window->setStyleSheet(QStringLiteral("#composer_window_{background: #7F7F7F;}"));
    auto* layout = new QVBoxLayout(window.get());
    *form = new PostActivityForm;
    // Adding the form to the layout makes it a child of the window, which then owns it. The
    // caller's pointer is valid only while the window lives; on the null return below both are
    // already gone.
    layout->addWidget(*form, 0, Qt::AlignCenter);
    (*form)->SetFavoGroup(KindsCircle());
    window->resize(900, 1000);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

}  // namespace composertest
