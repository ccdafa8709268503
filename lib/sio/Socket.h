#pragma once

#include "Message.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace sio {

class ClientState;

// One namespace of a client. Owned by its client and valid while the client
// lives; usable from any thread.
class socket {
public:
    using EventHandler = std::function<void(const event&)>;

    socket(const socket&) = delete;
    socket& operator=(const socket&) = delete;

    const std::string& GetNamespace() const { return nsp_; }

    // Sets the handler of the named event, replacing an earlier one. Handlers
    // run on the client's network thread.
    void On(const std::string& name, EventHandler handler);
    // Removes every handler; once it returns, none of them is called again.
    void OffAll();
    // Emits the named event. Dropped (with a log line) while the namespace is
    // not open: a stale message is worse than a lost one for what travels here.
    void Emit(const std::string& name, const message_list& args = {});
    // Runs `job` on the network thread once what was emitted before it has
    // been written to the connection. The writes of one batch of received
    // data leave together, so a handler that answers each event and then
    // reports it does so with one write per batch instead of one per event.
    // Jobs run in order, with the handlers' guarantee: OffAll runs the
    // socket's waiting jobs (on its caller's thread) rather than dropping what
    // they report, and none runs afterwards.
    void AfterSent(std::function<void()> job);
    // For a handler that hands its event's results to other threads: the
    // event stays in the client's backlog (client::SetBacklogBound) until
    // the last copy of the returned hold is gone, on whatever thread.
    std::shared_ptr<const void> Hold();

private:
    friend class ClientState;
    socket(ClientState* state, std::string nsp);

    ClientState* state_;
    std::string nsp_;
    std::map<std::string, EventHandler> handlers_;  // guarded by the client's lock
};

}  // namespace sio
