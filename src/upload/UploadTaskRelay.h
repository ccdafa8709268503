#pragma once

#include <QObject>

#include <atomic>
#include <memory>

// The way back from an upload task on the thread pool to its card on the GUI
// thread. The task owns the relay (it is released on the GUI thread when the
// task lets go), never the card, so a card deleted while its task runs only
// loses the relay's queued signals.
class UploadTaskRelay : public QObject {
    Q_OBJECT
public:
    // A relay the task shares; the last owner's release deletes it later on
    // the thread it lives on.
    static std::shared_ptr<UploadTaskRelay> Create();

    // Relays not yet deleted, to see that none is left behind.
    static int LiveCount();

signals:
    void Progress(int value);
    void Ended(int code);

private:
    UploadTaskRelay();
    ~UploadTaskRelay() override;

    static std::atomic_int live_count_;
};
