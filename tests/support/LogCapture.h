#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace vltest {

// Collects the text of every log line written while it lives, from any
// thread; one capture at a time. With VL_TEST_VERBOSE set the lines also go
// on to the handler installed before, so they stay in the test's output.
class LogCapture {
    Q_DISABLE_COPY(LogCapture)

public:
    LogCapture();
    ~LogCapture();

    QStringList Lines() const;
    bool Contains(const QString& text) const;
    // The number of lines that contain the text, or that start with it.
    int Count(const QString& text) const;
    int CountStartingWith(const QString& prefix) const;
    // The lines that contain any of the (non-empty) texts.
    QStringList LinesContaining(const QStringList& texts) const;
    // Waits, bounded, until `times` lines contain the text.
    bool WaitFor(const QString& text, int times = 1, int timeout_ms = 20000) const;

private:
    QtMessageHandler previous_ = nullptr;
};

}  // namespace vltest
