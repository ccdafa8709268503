#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTest>

#include <memory>

namespace vltest {

// Points HOME, the XDG folders and TMPDIR at a fresh temporary folder, so a
// test never reads or writes the user's own settings, caches or data. Must be
// created before the application object; the folder is removed on destruction
// unless VL_KEEP_SANDBOX is set.
class SandboxEnvironment {
public:
    SandboxEnvironment();
    ~SandboxEnvironment();
    SandboxEnvironment(const SandboxEnvironment&) = delete;
    SandboxEnvironment& operator=(const SandboxEnvironment&) = delete;

    QString Root() const { return root_; }

    // The sandbox of the running test program.
    static SandboxEnvironment* Current();

private:
    QString root_;
};

// Makes `path` a runtime folder (XDG_RUNTIME_DIR) for a test or a program it
// starts: private, as the session manager makes one, and holding a session
// bus socket that nobody listens on, so libdbus (under Qt, and under SDL
// when mpv probes its audio outputs) finds a bus that refuses at once. With
// no bus there, libdbus forks dbus-launch from the many-threaded caller and
// reads its answer, and under the sanitizers such a child can hang before
// its exec, and the caller with it, for good. Tests that need a bus hand
// one's address in DBUS_SESSION_BUS_ADDRESS. False when the folder or the
// socket cannot be made.
bool MakeRuntimeFolder(const QString& path);

// Folders of the source and build trees, as given by the test registration.
QString SourceDir();
QString BinaryDir();

// VL_TEST_CLASSES, when set, names the classes to run (separated by commas),
// so the functions given on the command line need to exist in those alone.
template <typename Test>
int RunOneTest(int argc, char** argv)
{
    Test test;
    const QByteArray only = qgetenv("VL_TEST_CLASSES");
    if (!only.isEmpty() && !only.split(',').contains(test.metaObject()->className()))
        return 0;
    return QTest::qExec(&test, argc, argv);
}

// Each class runs even when an earlier one failed, so one run shows every
// failure. Then, as QCoreApplication::exec() does when it returns, the objects
// released with deleteLater go while the application object and the threads
// beneath it still run: a network reply released in the last test would
// otherwise be deleted with its access manager at exit, just before Qt's HTTP
// thread ends, which then never winds its request up (the request's
// connection, thread data and proxies stay behind).
template <typename... Tests>
int RunTests(int argc, char** argv)
{
    int status = 0;
    ((status |= RunOneTest<Tests>(argc, argv)), ...);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}

}  // namespace vltest

// main() of a test program: the sandbox first, then the application object of
// the given type, then every listed test class in order.
#define VL_TEST_MAIN(AppType, ...)                        \
    int main(int argc, char** argv)                       \
    {                                                     \
        vltest::SandboxEnvironment sandbox;               \
        AppType app(argc, argv);                          \
        QTEST_SET_MAIN_SOURCE_PATH                        \
        return vltest::RunTests<__VA_ARGS__>(argc, argv); \
    }
