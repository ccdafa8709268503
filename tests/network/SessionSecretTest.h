#pragma once

#include "PrivateSessionBus.h"
#include "ProgramRun.h"

#include <QObject>
#include <QTemporaryDir>

// The session id between the secret store and the settings file, with a
// secret store of the test's own on a private bus that answers, or never
// does. Each step is a run of the session probe, a process of its own.
class SessionSecretTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void NewerFileCopyWinsAndMovesIntoStore();

private:
    vltest::ProgramRun Probe(const QStringList& arguments) const;
    QVariant Setting(const QString& key) const;

    vltest::PrivateSessionBus bus_;
    QTemporaryDir home_;
};
