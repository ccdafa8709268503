#include "widgets/download/DownloadTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sys/stat.h>
#include <sys/xattr.h>

#include <cstdio>

namespace {

// The mark this program leaves on a file it downloaded: the identity and
// modification time the file had then. An edit, or another file moved to the
// name, no longer matches it.
const char kMarkAttribute[] = "user.vlvezudideroririvovev.download";
// Names tried before giving up; a folder with that many copies is left alone.
constexpr int kMaxNumberedNames = 9999;

QByteArray Identity(const QString& path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return QByteArray();
    return QByteArray::number(qulonglong(info.st_dev)) + ':' + QByteArray::number(qulonglong(info.st_ino)) +
           ':' + QByteArray::number(qlonglong(info.st_size)) + ':' +
           QByteArray::number(qlonglong(info.st_mtim.tv_sec)) + '.' +
           QByteArray::number(qlonglong(info.st_mtim.tv_nsec));
}

// Where the file system keeps no extended attributes, nothing is marked and
// every later download of the name takes a numbered one.
void Mark(const QString& path)
{
    const QByteArray identity = Identity(path);
    if (!identity.isEmpty())
        ::setxattr(QFile::encodeName(path).constData(), kMarkAttribute, identity.constData(),
                   size_t(identity.size()), 0);
}

bool IsUnchangedDownload(const QString& path)
{
    char mark[256];
    const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), kMarkAttribute, mark, sizeof(mark));
    if (size <= 0)
        return false;
    const QByteArray identity = Identity(path);
    return !identity.isEmpty() && identity == QByteArray(mark, int(size));
}

}  // namespace

DownloadTarget::DownloadTarget(const QString& path) : path_(path)
{
    const QFileInfo target(path);
    QDir().mkpath(target.absolutePath());
    // Hidden, in the same folder: the move into place is a rename.
    file_ = std::make_unique<QTemporaryFile>(
        QDir(target.absolutePath())
            .filePath(QStringLiteral(".") + target.fileName() + QStringLiteral(".XXXXXX")));
    writable_ = file_->open();
    if (writable_) {
        // A document as any program would write it, not the private mode of
        // a temporary file.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(file_->handle(), 0666 & ~mask);
    }
}

DownloadTarget::~DownloadTarget() = default;

void DownloadTarget::Write(const QByteArray& chunk)
{
    if (writable_ && file_->write(chunk) != chunk.size())
        writable_ = false;
}

QString DownloadTarget::NumberedPath(const QString& path, int n)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString number = QStringLiteral(" (%1)").arg(n);
    // A leading dot starts a hidden name, not a suffix.
    const QString numbered =
        dot > 0 ? QString(name.left(dot) + number + name.mid(dot)) : QString(name + number);
    return QDir(info.path()).filePath(numbered);
}

QString DownloadTarget::Commit()
{
    if (!writable_ || !file_->flush()) {
        file_.reset();
        return QString();
    }
    const QByteArray temporary = QFile::encodeName(file_->fileName());
    // The program's own earlier download of the name is replaced in one step.
    if (QFileInfo::exists(path_) && IsUnchangedDownload(path_)) {
        if (std::rename(temporary.constData(), QFile::encodeName(path_).constData()) != 0) {
            file_.reset();
            return QString();
        }
        file_->setAutoRemove(false);
        file_.reset();
        Mark(path_);
        return path_;
    }
    // Otherwise the first name that is free; a rename that finds the name
    // taken in the meantime fails and the next is tried.
    file_->close();
    for (int n = 0; n <= kMaxNumberedNames; ++n) {
        const QString candidate = n == 0 ? path_ : NumberedPath(path_, n);
        if (QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink())
            continue;
        if (file_->rename(candidate)) {
            file_->setAutoRemove(false);
            file_.reset();
            Mark(candidate);
            return candidate;
        }
    }
    file_.reset();
    return QString();
}
