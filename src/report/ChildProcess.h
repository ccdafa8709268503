#pragma once

#include <QProcess>

// A child program that ends with the client: the system kills it when the
// client's process goes, however it goes (a crash, a kill), so an endless
// ping or a live push never runs on without it.
class ChildProcess : public QProcess {
    Q_OBJECT

public:
    explicit ChildProcess(QObject* parent = nullptr) : QProcess(parent) {}

protected:
    void setupChildProcess() override;
};
