#pragma once

#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <memory>

namespace vltest {
class FakePlatform;
}

// The end of the client with real processes (the quit probe, the client as
// main sets it up and ends it) against the demo platform: a quit confirmed
// while a posted picture still uploads to an upload host that does not
// answer, a second start while the first waits for that upload, and a quit
// while the pages of a pre-posted report download.
class QuitProcessTest : public QObject {
    Q_OBJECT
public:
    QuitProcessTest();
    ~QuitProcessTest() override;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void ConfirmedQuitHidesTheWindowAndEndsWithinTheBound();
    void SecondStartDuringTheWaitOpensItsWindowOnceTheFirstEnded();
    void QuitDuringAPageDownloadEndsCleanly();

private:
    struct Probe {
        std::unique_ptr<QProcess> process;
        QByteArray errors;  // its standard error, read as it comes
    };
    // Starts the probe; with `upload`, it posts a picture and quits while
    // the picture uploads.
    void StartProbe(Probe& probe, bool upload, const QString& quit_when = QString());
    QList<QByteArray> Events(qint64 pid) const;
    // The upload host holds every form upload until the test releases it.
    void HoldUploads();
    void ReleaseUploads();

    std::unique_ptr<vltest::FakePlatform> platform_;
    std::unique_ptr<QTemporaryDir> dir_;
    Probe first_;
    Probe second_;
};
