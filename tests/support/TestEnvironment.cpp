#include "TestEnvironment.h"

#include <QDir>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>

namespace vltest {

namespace {
SandboxEnvironment* current_sandbox = nullptr;

void SetEnv(const char* name, const QString& value)
{
    ::setenv(name, QFile::encodeName(value).constData(), 1);
}
}  // namespace

SandboxEnvironment::SandboxEnvironment()
{
    QByteArray base = qgetenv("TMPDIR");
    if (base.isEmpty())
        base = "/tmp";
    QByteArray pattern = base + "/vltest-XXXXXX";
    char* made = ::mkdtemp(pattern.data());
    root_ = made ? QFile::decodeName(made) : QDir::tempPath() + QStringLiteral("/vltest");
    QDir root(root_);
    for (const char* sub : {"home", "config", "data", "cache", "tmp", "runtime"})
        root.mkpath(QString::fromLatin1(sub));
    ::chmod(QFile::encodeName(root.filePath(QStringLiteral("runtime"))).constData(), 0700);
    SetEnv("HOME", root.filePath(QStringLiteral("home")));
    SetEnv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")));
    SetEnv("XDG_DATA_HOME", root.filePath(QStringLiteral("data")));
    SetEnv("XDG_CACHE_HOME", root.filePath(QStringLiteral("cache")));
    SetEnv("XDG_RUNTIME_DIR", root.filePath(QStringLiteral("runtime")));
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

QString SourceDir()
{
    return qEnvironmentVariable("VL_SOURCE_DIR");
}

QString BinaryDir()
{
    return qEnvironmentVariable("VL_BINARY_DIR");
}

}  // namespace vltest
