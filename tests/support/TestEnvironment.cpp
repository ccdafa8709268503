/*
 * Builds a temporary folder tree and points the process's environment at it, which programs
 * started later inherit. The constructor first makes the folders, then sets the variables; the
 * destructor takes the tree away again. The source and build folders come from variables that the
 * sandbox leaves alone.
 */
#include "TestEnvironment.h"

#include <QDir>
#include <QFileInfo>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>

namespace vltest {

namespace {
SandboxEnvironment* current_sandbox = nullptr;

void SetEnv(const char* name, const QString& value)
{
    ::setenv(name, QFile::encodeName(value).constData(), 1);
}

bool PlaceDeadSessionBus(const QString& runtime_dir)
{
    const QString bus = QDir(runtime_dir).filePath(QStringLiteral("bus"));
    // Binding to a path that exists would fail, so a folder prepared earlier counts as done.
    if (QFileInfo(bus).exists())
        return true;
    const QByteArray path = QFile::encodeName(bus);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path needs room for a closing zero, which the zeroed struct supplies. One that fills the
    // array is refused, not cut short.
    if (size_t(path.size()) >= sizeof(address.sun_path))
        return false;
    memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Bound and closed without listening: the file stays, and a connect to
    // it is refused.
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound;
}
}  // namespace

SandboxEnvironment::SandboxEnvironment()
{
    QByteArray base = qgetenv("TMPDIR");
    if (base.isEmpty())
        base = "/tmp";
    QByteArray pattern = base + "/vltest-XXXXXX";
    // mkdtemp writes the chosen name over the X's in the buffer of `pattern`, so the name is
    // decoded into a string of its own.
    char* made = ::mkdtemp(pattern.data());
    root_ = made ? QFile::decodeName(made) : QDir::tempPath() + QStringLiteral("/vltest");
    QDir root(root_);
    for (const char* sub : {"home", "config", "data", "cache", "tmp"})
        root.mkpath(QString::fromLatin1(sub));
    MakeRuntimeFolder(root.filePath(QStringLiteral("runtime")));
    SetEnv("HOME", root.filePath(QStringLiteral("home")));
    SetEnv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")));
    SetEnv("XDG_DATA_HOME", root.filePath(QStringLiteral("data")));
    SetEnv("XDG_CACHE_HOME", root.filePath(QStringLiteral("cache")));
    SetEnv("XDG_RUNTIME_DIR", root.filePath(QStringLiteral("runtime")));
    // The old value was read above, before this replaces it. A program started from here that
    // makes its own sandbox nests it in this folder.
    SetEnv("TMPDIR", root.filePath(QStringLiteral("tmp")));
    current_sandbox = this;
}

SandboxEnvironment::~SandboxEnvironment()
{
    current_sandbox = nullptr;
    if (qEnvironmentVariableIsEmpty("VL_KEEP_SANDBOX"))
        QDir(root_).removeRecursively();
}

SandboxEnvironment* SandboxEnvironment::Current()
{
    return current_sandbox;
}

bool MakeRuntimeFolder(const QString& path)
{
    // The order matters: the folder must exist before its permissions are set, and the socket is
    // bound inside it. The first step that fails ends the chain.
    return QDir().mkpath(path) &&
           QFile::setPermissions(path,
                                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) &&
           PlaceDeadSessionBus(path);
}

QString SourceDir()
{
    return qEnvironmentVariable("VL_SOURCE_DIR");
}

QString BinaryDir()
{
    return qEnvironmentVariable("VL_BINARY_DIR");
}

}  // namespace vltest
