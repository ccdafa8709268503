#pragma once

#include <QApplication>
#include <QString>

class QLocalServer;

// The application object, which also keeps a second copy of the program from
// running: at construction it connects to a local socket named after the
// executable's file name in the user's runtime folder. When that works another instance runs (IsRunning);
// otherwise this process listens on the name and brings its window to the
// front whenever a later start connects.
class SingleApplication : public QApplication {
    Q_OBJECT
public:
    SingleApplication(int& argc, char** argv);

    bool IsRunning() const { return is_running_; }

    // Stops listening, so that a copy started by this process (the restart
    // after a change of screen scale factors) does not take it for a running
    // instance.
    void CloseLocalServer();

private slots:
    void newLocalConnection();

private:
    bool is_running_ = false;
    QLocalServer* local_server_ = nullptr;
    QString server_name_;
};
