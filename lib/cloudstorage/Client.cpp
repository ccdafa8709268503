/*
 * Allocates a client's state in Init, deletes it in Cleanup, and builds errors over kept or static
 * text.
 */
#include "ClientState.h"

namespace cloudstorage {

Qiniu_Error KeptError(Qiniu_Client_State* state, int code, const std::string& message)
{
    // The error points into this string, so the next KeptError on the same state overwrites or
    // invalidates its text.
    state->message = message;
    return Qiniu_Error{code, state->message.c_str()};
}

Qiniu_Error NoClientError()
{
    return Qiniu_Error{Qiniu_Code_Transport, "the client is not initialised"};
}

}  // namespace cloudstorage

extern "C" void Qiniu_Client_InitNoAuth(Qiniu_Client* client, size_t buffer_size)
{
    if (!client)
        return;
    auto* state = new Qiniu_Client_State;
    state->buffer_size = buffer_size;
    state->answer.reserve(buffer_size);
    state->easy.reset(curl_easy_init());
    client->state = state;
}

extern "C" void Qiniu_Client_Cleanup(Qiniu_Client* client)
{
    if (!client)
        return;
    delete client->state;
    // Cleared so that a second Cleanup deletes null, which does nothing.
    client->state = nullptr;
}
