#pragma once

#include "app/platform/InstanceLock.h"

#include <QApplication>
#include <QString>

#include <memory>

class QLocalServer;

// The application object, which also keeps a second copy of the program from
// running: at construction it connects to a local socket named after the
// executable's file name in the user's runtime folder. When that works another instance runs (IsRunning);
// otherwise this process listens on the name and brings its window to the
// front whenever a later start connects. Each instance also holds a lock
// beside the name for its whole life: an instance that is ending has stopped
// listening but holds it until its process is gone, and a start meanwhile
// waits for that (a bounded while) and then runs as the instance.
class SingleApplication : public QApplication {
    Q_OBJECT
public:
    SingleApplication(int& argc, char** argv);
    ~SingleApplication() override;

    bool IsRunning() const { return is_running_; }

    // Stops listening: a copy started by this process (the restart after a
    // change of screen scale factors) does not take it for a running
    // instance, and a start while this one ends waits for its end.
    void CloseLocalServer();

private slots:
    void newLocalConnection();

private:
    // Connects to the instance that listens on the name; true when one does.
    bool FindsRunningInstance() const;
    void Listen();

    bool is_running_ = false;
    QLocalServer* local_server_ = nullptr;
    QString server_name_;
    std::unique_ptr<InstanceLock> instance_lock_;
};
