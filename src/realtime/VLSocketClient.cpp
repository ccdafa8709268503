/*
 * Opens, supervises and closes the classroom and chat connections, with one sio::client for each.
 * Connect wires both clients' callbacks to member functions through a Wiring table and opens each
 * client only after that, so its callbacks are in place before its network thread needs them. The
 * classroom callbacks then keep the connection state and signal its changes, while the chat ones
 * defined here only log or end refusal runs. Disconnect leaves clients that can be wired and
 * opened again; Shutdown also replaces them, which ends their threads.
 */
#include "VLSocketClient.h"

#include "common/Logging.h"
#include "common/ServerSettings.h"
#include "realtime/ConnectionParameters.h"
#include "realtime/RealtimeConstants.h"
#include "sio/Client.h"

#include <QCoreApplication>

namespace {

// Joins label and namespace into one string, since QDebug would put a space between two streamed
// items.
QString NamespaceLine(const char* text, const std::string& nsp)
{
    return QString::fromLatin1(text) + QString::fromStdString(nsp);
}

}  // namespace

// Built on first use and destroyed with the other statics, normally after the application object;
// Connect therefore registers Shutdown to run earlier.
VLSocketClient* VLSocketClient::instance()
{
    static VLSocketClient client;
    return &client;
}

VLSocketClient::VLSocketClient()
    : edu_client_(std::make_unique<sio::client>()), chat_client_(std::make_unique<sio::client>())
{
}

// Ends both clients explicitly, because the readers, the reports and their mutex are declared
// after them and would otherwise be destroyed first, while a network thread could still use them.
VLSocketClient::~VLSocketClient()
{
    chat_client_.reset();
    edu_client_.reset();
}

void VLSocketClient::Shutdown()
{
    Disconnect();
    // Destroying a client ends its thread; the fresh ones have none yet.
    chat_client_ = std::make_unique<sio::client>();
    edu_client_ = std::make_unique<sio::client>();
}

void VLSocketClient::SetReconnectDelay(unsigned first_ms, unsigned max_ms)
{
    first_delay_ms_ = first_ms;
    max_delay_ms_ = max_ms;
}

void VLSocketClient::ConfigureClient(sio::client* client) const
{
    client->SetReconnectDelay(first_delay_ms_, max_delay_ms_);
    // Only the chat handler holds its envelopes (until their results are
    // taken); the classroom's are done when their handler returns.
    client->SetBacklogBound(kChatBacklogBound);
    // The server's certificate and host name are verified against Qt's
    // default TLS configuration, which the client takes: the system store and
    // the CAs of the setting, installed at start-up (again here for programs
    // that connect without it; certificates held already are not added twice).
    if (!ServerSettings::instance().InstallCaCertificates())
        qCWarning(lcRealtime) << "[socket client] no certificate could be read from the CA setting";
}

void VLSocketClient::Connect(int user_id, const std::string& session_id)
{
    // Both are set before the chat client opens, since its network thread reads them: the first
    // envelope after the increment finds a changed login number and empties the handled items.
    chat_user_id_ = user_id;
    ++chat_login_;
    // The static initialiser runs once per process, so repeated Connect calls add only one post
    // routine; Qt runs it while destroying the application object.
    static const bool shutdown_registered = [] {
        qAddPostRoutine([] { VLSocketClient::instance()->Shutdown(); });
        return true;
    }();
    Q_UNUSED(shutdown_registered);

    Wire(edu_client_.get(), {&VLSocketClient::OnEduClientOpen, &VLSocketClient::OnEduClientFail,
                             &VLSocketClient::OnEduClientReconnecting, &VLSocketClient::OnEduClientReconnect,
                             &VLSocketClient::OnEduClientClose, &VLSocketClient::OnEduSocketOpen,
                             &VLSocketClient::OnEduSocketClose, &VLSocketClient::OnEduSocketEvent,
                             realtime::kEduNamespace, realtime::kEduEvent});
    Open(edu_client_.get(), ServerSettings::instance().EduOrigin().toStdString() + realtime::kEduSocketPath,
         ConnectionCookie(EduConnectionParameters(user_id, session_id)));

    Wire(chat_client_.get(),
         {&VLSocketClient::OnChatClientOpen, &VLSocketClient::OnChatClientFail,
          &VLSocketClient::OnChatClientReconnecting, &VLSocketClient::OnChatClientReconnect,
          &VLSocketClient::OnChatClientClose, &VLSocketClient::OnChatSocketOpen,
          &VLSocketClient::OnChatSocketClose, &VLSocketClient::OnChatSocketEvent, realtime::kChatNamespace,
          realtime::kChatEvent});
    Open(chat_client_.get(), ServerSettings::instance().ChatOrigin().toStdString() + "/socket.io/",
         ConnectionCookie(ChatConnectionParameters(user_id, session_id)));
}

void VLSocketClient::Disconnect()
{
    Unwire(edu_client_.get(), realtime::kEduNamespace);
    Unwire(chat_client_.get(), realtime::kChatNamespace);
    // Closed: neither network thread reads with them any more.
    edu_reader_.EndRefusalRuns();
    chat_reader_.EndRefusalRuns();
}

// Binds one client's callbacks to the member functions in the table. Each lambda copies its member
// pointer, so the Wiring, a temporary in Connect, need not outlive the call. The lambdas also
// capture this, so the object must stay until the client is unwired or destroyed.
void VLSocketClient::Wire(sio::client* client, const Wiring& wiring)
{
    client->SetOpenListener([this, open = wiring.open] { (this->*open)(); });
    client->SetFailListener([this, fail = wiring.fail] { (this->*fail)(); });
    client->SetReconnectingListener([this, reconnecting = wiring.reconnecting] { (this->*reconnecting)(); });
    client->SetReconnectListener([this, reconnect = wiring.reconnect](unsigned attempt, unsigned delay) {
        (this->*reconnect)(attempt, delay);
    });
    client->SetCloseListener(
        [this, close = wiring.close](sio::CloseReason reason) { (this->*close)(reason); });
    client->SetSocketOpenListener(
        [this, socket_open = wiring.socket_open](const std::string& nsp) { (this->*socket_open)(nsp); });
    client->SetSocketCloseListener(
        [this, socket_close = wiring.socket_close](const std::string& nsp) { (this->*socket_close)(nsp); });
    client->Socket(wiring.nsp)->On(wiring.event_name, [this, event = wiring.event](const sio::event& e) {
        (this->*event)(e);
    });
}

void VLSocketClient::Unwire(sio::client* client, const std::string& nsp)
{
    client->ClearConnectionListeners();
    client->ClearSocketListeners();
    // The namespace must be the one Wire was given, as OffAll is called on that namespace's socket
    // alone.
    client->Socket(nsp)->OffAll();
    client->Close();
}

// Configures before each connect, as the client may be a fresh one from Shutdown. User and session
// travel in the cookie header, not in the URL.
void VLSocketClient::Open(sio::client* client, const std::string& url, const std::string& cookie) const
{
    ConfigureClient(client);
    client->Connect(url, {}, {{"cookie", cookie}});
}

// Runs on the classroom network thread. The state is stored before the signal goes out, so a
// receiver that reads edu_client_connect_state() gets this value or a newer one, never the one
// before.
void VLSocketClient::SetEduState(VLSocketClientConnectState state)
{
    edu_client_connect_state_ = state;
    emit EduClientConnectStateChange(state);
}

void VLSocketClient::OnEduClientOpen()
{
    qCDebug(lcRealtime) << "[edu client connected]";
    SetEduState(VLSocketClientConnectState::Connected);
}

void VLSocketClient::OnEduClientFail()
{
    qCDebug(lcRealtime) << "[edu client failed]";
    SetEduState(VLSocketClientConnectState::Disconnected);
}

void VLSocketClient::OnEduClientReconnecting()
{
    qCDebug(lcRealtime) << "[edu client reconnecting]";
    SetEduState(VLSocketClientConnectState::Connecting);
}

void VLSocketClient::OnEduClientReconnect(unsigned attempt, unsigned delay_ms)
{
    qCDebug(lcRealtime) << "[edu client reconnect]" << attempt << delay_ms;
}

void VLSocketClient::OnEduClientClose(int reason)
{
    qCDebug(lcRealtime) << "[edu client closed]" << reason;
    SetEduState(VLSocketClientConnectState::Disconnected);
}

void VLSocketClient::OnEduSocketOpen(const std::string& nsp)
{
    qCDebug(lcRealtime).noquote() << NamespaceLine("[edu socket connected] namespace is ", nsp);
}

// The state stays as it is, since it follows the connection and not the namespace. The reader is
// used without a lock because this runs on the thread that reads with it.
void VLSocketClient::OnEduSocketClose(const std::string& nsp)
{
    edu_reader_.EndRefusalRuns();
    qCDebug(lcRealtime).noquote() << NamespaceLine("[edu socket closed] namespace is ", nsp);
}

// The history request does not go out here but in OnChatSocketOpen, once the "/chat" namespace is
// open.
void VLSocketClient::OnChatClientOpen()
{
    qCDebug(lcRealtime) << "[chat client connected]";
}

void VLSocketClient::OnChatClientFail()
{
    qCDebug(lcRealtime) << "[chat client failed]";
}

void VLSocketClient::OnChatClientReconnecting()
{
    qCDebug(lcRealtime) << "[chat client reconnecting]";
}

void VLSocketClient::OnChatClientReconnect(unsigned attempt, unsigned delay_ms)
{
    qCDebug(lcRealtime) << "[chat client reconnect]" << attempt << delay_ms;
}

void VLSocketClient::OnChatClientClose(int reason)
{
    qCDebug(lcRealtime) << "[chat client closed]" << reason;
}

void VLSocketClient::OnChatSocketClose(const std::string& nsp)
{
    chat_reader_.EndRefusalRuns();
    qCDebug(lcRealtime).noquote() << NamespaceLine("[chat socket closed] namespace is ", nsp);
}
