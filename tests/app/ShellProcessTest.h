#pragma once

#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// The start-up of the shell with real processes: single instance and the
// restart after a change of screen scale factors, through the probe program.
class ShellProcessTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void SecondStartEndsAndRaisesTheFirst();
    void LeftOverSocketDoesNotStopTheNextStart();
    void NameInSharedTempFolderIsNotThisUsersInstance();
    void FirstStartWritesFactorsAndRestartsOnce();
    void MatchingFactorsShowTheWindowAtOnce();
    void ScaledScreenSettlesAfterTwoRestarts();
    void RestartsStopAfterTwoInARow();

private:
    struct Event {
        qint64 pid;
        QString name;
        QString detail;
    };
    QProcessEnvironment Environment() const;
    void SaveFactors(const QStringList& factors) const;
    QStringList SavedFactors() const;
    QList<Event> Events() const;
    QList<qint64> Pids(const QString& event) const;
    // Starts the probe and waits for the process to end; returns its exit code.
    int RunProbe(const QProcessEnvironment& environment);
    qint64 StartProbe(const QProcessEnvironment& environment);
    // Where this user's instance listens: its runtime folder.
    QString SocketPath() const;
    // The instance of that process answers a second start by raising its window.
    bool Responds(qint64 pid) const;

    std::unique_ptr<QTemporaryDir> dir_;
};
