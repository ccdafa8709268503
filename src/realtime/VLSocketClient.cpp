#include "VLSocketClient.h"

#include "common/Logging.h"
#include "common/ServerSettings.h"
#include "realtime/ConnectionParameters.h"
#include "realtime/RealtimeConstants.h"
#include "sio/Client.h"

#include <QSslCertificate>

namespace {

QString NamespaceLine(const char* text, const std::string& nsp)
{
    return QString::fromLatin1(text) + QString::fromStdString(nsp);
}

}  // namespace

VLSocketClient* VLSocketClient::instance()
{
    static VLSocketClient client;
    return &client;
}

VLSocketClient::VLSocketClient()
    : edu_client_(std::make_unique<sio::client>()), chat_client_(std::make_unique<sio::client>())
{
}

VLSocketClient::~VLSocketClient()
{
    chat_client_.reset();
    edu_client_.reset();
}

void VLSocketClient::SetReconnectDelay(unsigned first_ms, unsigned max_ms)
{
    first_delay_ms_ = first_ms;
    max_delay_ms_ = max_ms;
}

void VLSocketClient::ConfigureClient(sio::client* client) const
{
    client->SetReconnectDelay(first_delay_ms_, max_delay_ms_);
    // The server's certificate and host name are verified; the setting only
    // adds CAs to trust.
    const QString ca_file = ServerSettings::instance().CaCertificatesFile();
    if (!ca_file.isEmpty()) {
        const QList<QSslCertificate> cas = QSslCertificate::fromPath(ca_file, QSsl::Pem);
        if (cas.isEmpty())
            qCWarning(lcRealtime) << "[socket client] no certificate could be read from the CA setting";
        client->SetExtraCaCertificates(cas);
    }
}

void VLSocketClient::Connect(int user_id, const std::string& session_id)
{
    chat_user_id_ = user_id;

    edu_client_->SetOpenListener([this] { OnEduClientOpen(); });
    edu_client_->SetFailListener([this] { OnEduClientFail(); });
    edu_client_->SetReconnectingListener([this] { OnEduClientReconnecting(); });
    edu_client_->SetReconnectListener(
        [this](unsigned attempt, unsigned delay) { OnEduClientReconnect(attempt, delay); });
    edu_client_->SetCloseListener([this](sio::CloseReason reason) { OnEduClientClose(reason); });
    edu_client_->SetSocketOpenListener([this](const std::string& nsp) { OnEduSocketOpen(nsp); });
    edu_client_->SetSocketCloseListener([this](const std::string& nsp) { OnEduSocketClose(nsp); });
    edu_client_->Socket(realtime::kEduNamespace)->On(realtime::kEduEvent, [this](const sio::event& e) {
        OnEduSocketEvent(e);
    });
    ConnectionParameters parameters = EduConnectionParameters(user_id, session_id);
    std::string cookie = ConnectionCookie(parameters);
    ConfigureClient(edu_client_.get());
    edu_client_->Connect(ServerSettings::instance().EduOrigin().toStdString() + realtime::kEduSocketPath, {},
                         {{"cookie", cookie}});

    chat_client_->SetOpenListener([this] { OnChatClientOpen(); });
    chat_client_->SetFailListener([this] { OnChatClientFail(); });
    chat_client_->SetReconnectingListener([this] { OnChatClientReconnecting(); });
    chat_client_->SetReconnectListener(
        [this](unsigned attempt, unsigned delay) { OnChatClientReconnect(attempt, delay); });
    chat_client_->SetCloseListener([this](sio::CloseReason reason) { OnChatClientClose(reason); });
    chat_client_->SetSocketOpenListener([this](const std::string& nsp) { OnChatSocketOpen(nsp); });
    chat_client_->SetSocketCloseListener([this](const std::string& nsp) { OnChatSocketClose(nsp); });
    chat_client_->Socket(realtime::kChatNamespace)->On(realtime::kChatEvent, [this](const sio::event& e) {
        OnChatSocketEvent(e);
    });
    parameters = ChatConnectionParameters(user_id, session_id);
    cookie = ConnectionCookie(parameters);
    ConfigureClient(chat_client_.get());
    chat_client_->Connect(ServerSettings::instance().ChatOrigin().toStdString() + "/socket.io/", {},
                          {{"cookie", cookie}});
}

void VLSocketClient::Disconnect()
{
    edu_client_->ClearConnectionListeners();
    edu_client_->ClearSocketListeners();
    edu_client_->Socket(realtime::kEduNamespace)->OffAll();
    edu_client_->Close();

    chat_client_->ClearConnectionListeners();
    chat_client_->ClearSocketListeners();
    chat_client_->Socket(realtime::kChatNamespace)->OffAll();
    chat_client_->Close();
}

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

void VLSocketClient::OnEduSocketClose(const std::string& nsp)
{
    qCDebug(lcRealtime).noquote() << NamespaceLine("[edu socket closed] namespace is ", nsp);
}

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
    qCDebug(lcRealtime).noquote() << NamespaceLine("[chat socket closed] namespace is ", nsp);
}
