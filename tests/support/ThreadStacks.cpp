/*
 * Runs gdb in batch mode on a process and returns its output as text. When gdb is missing or
 * overruns its time, a bracketed line takes the place of the stacks, so a report can include the
 * result as it is.
 */
#include "ThreadStacks.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>

namespace vltest {

QString ThreadStacks(qint64 pid)
{
    const QString gdb = QStandardPaths::findExecutable(QStringLiteral("gdb"));
    if (gdb.isEmpty())
        return QStringLiteral("(gdb is not installed: no stacks)");
    QProcess process;
    // Puts gdb's own error messages, such as a refused attach, into the returned text.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // -batch makes gdb exit after its command, -nx keeps init files from changing the output, and
    // 30 limits the frames printed per thread.
    process.start(gdb, {QStringLiteral("-p"), QString::number(pid), QStringLiteral("-batch"),
                        QStringLiteral("-nx"), QStringLiteral("-ex"), QStringLiteral("set pagination off"),
                        QStringLiteral("-ex"), QStringLiteral("thread apply all bt 30")});
    // Within the test function's own bound, which the caller has mostly spent.
    if (!process.waitForFinished(45000)) {
        process.kill();
        // Lets the killed gdb end before its QProcess is destroyed.
        process.waitForFinished();
        return QStringLiteral("(gdb did not finish: no stacks)");
    }
    // Without gdb's lines on each thread it found.
    QStringList lines = QString::fromLocal8Bit(process.readAll()).split(QLatin1Char('\n'));
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const QString& line) { return line.startsWith(QLatin1String("[New LWP")); }),
                lines.end());
    return lines.join(QLatin1Char('\n'));
}

}  // namespace vltest
