/*
 * Passes one namespace's calls on to the shared client state, which keeps its handlers and waiting
 * jobs. Writing is posted as work for the connection, and a refused post is handled on the
 * caller's thread.
 */
#include "Socket.h"

#include "ClientState.h"
#include "EngineConnection.h"
#include "Log.h"
#include "Packet.h"

#include <utility>

namespace sio {

socket::socket(ClientState* state, std::string nsp) : state_(state), nsp_(std::move(nsp)) {}

void socket::On(const std::string& name, EventHandler handler)
{
    state_->SetHandler(this, name, std::move(handler));
}

void socket::OffAll()
{
    state_->ClearHandlers(this);
}

void socket::Emit(const std::string& name, const message_list& args)
{
    // Encoded on the caller's thread; written in call order on the network thread.
    packet::Frames frames = packet::EncodeEvent(nsp_, name, args);
    ClientState* state = state_;
    const std::string nsp = nsp_;
    const bool posted = state_->Post([state, nsp, frames = std::move(frames)] {
        // Looked up when the work runs, not when it is posted; without a connection by then, the
        // frames are dropped.
        if (EngineConnection* connection = state->Connection())
            connection->Send(nsp, frames);
    });
    if (!posted)
        qCDebug(lcSio) << "not connected; message dropped on" << QString::fromStdString(nsp_);
}

std::shared_ptr<const void> socket::Hold()
{
    return Backlog::Hold(state_->GetBacklog());
}

void socket::AfterSent(std::function<void()> job)
{
    // Added before the post, so the flush it requests cannot run ahead of the job.
    state_->AddAfterSent(this, std::move(job));
    ClientState* state = state_;
    if (!state_->Post([state] { state->Connection()->FlushSoon(); }))
        state_->RunAfterSent(this);  // nothing was ever written
}

}  // namespace sio
