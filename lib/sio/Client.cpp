#include "Client.h"

#include "ClientState.h"
#include "EngineConnection.h"
#include "Log.h"

#include <QSslSocket>
#include <QStringList>

namespace sio {

namespace {

// One query item, key and value percent-encoded but for the unreserved
// characters. QUrlQuery would leave "+" alone, which servers read as a space,
// and take "%2B" in a value for an escape.
QString QueryItem(const std::string& key, const std::string& value)
{
    return QString::fromLatin1(QByteArray::fromStdString(key).toPercentEncoding() + '=' +
                               QByteArray::fromStdString(value).toPercentEncoding());
}

// The WebSocket URL of a Socket.IO URI: ws(s) scheme, the Socket.IO path, the
// URI's own query, the caller's query and then the Engine.IO parameters.
QUrl EngineUrl(const std::string& uri, const std::map<std::string, std::string>& query)
{
    QUrl url(QString::fromStdString(uri));
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https") || scheme == QLatin1String("wss"))
        url.setScheme(QStringLiteral("wss"));
    else
        url.setScheme(QStringLiteral("ws"));
    if (url.path().isEmpty() || url.path() == QLatin1String("/"))
        url.setPath(QStringLiteral("/socket.io/"));
    QStringList items;
    if (url.hasQuery())
        items.append(url.query(QUrl::FullyEncoded));
    for (const auto& item : query)
        items.append(QueryItem(item.first, item.second));
    items.append(QStringLiteral("EIO=4"));
    items.append(QStringLiteral("transport=websocket"));
    url.setQuery(items.join(QLatin1Char('&')));
    return url;
}

// The TLS configuration of a connection. Qt's default one keeps the lookup of
// the system store on: setting a CA list on a configuration turns it off.
QSslConfiguration TlsConfiguration(const ClientState::Options& options)
{
    QSslConfiguration config = options.has_ssl ? options.ssl : QSslConfiguration::defaultConfiguration();
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return config;
}

}  // namespace

client::client() : state_(std::make_unique<ClientState>()) {}

client::~client()
{
    // Nothing of the owner may run while it is being destroyed.
    ClearConnectionListeners();
    ClearSocketListeners();
    for (const std::string& nsp : state_->Namespaces())
        Socket(nsp)->OffAll();
    state_.reset();
}

void client::SetOpenListener(ConnectionListener listener)
{
    state_->SetListener(&ClientState::Listeners::opened, std::move(listener));
}

void client::SetFailListener(ConnectionListener listener)
{
    state_->SetListener(&ClientState::Listeners::failed, std::move(listener));
}

void client::SetReconnectingListener(ConnectionListener listener)
{
    state_->SetListener(&ClientState::Listeners::reconnecting, std::move(listener));
}

void client::SetReconnectListener(ReconnectListener listener)
{
    state_->SetListener(&ClientState::Listeners::reconnect, std::move(listener));
}

void client::SetCloseListener(CloseListener listener)
{
    state_->SetListener(&ClientState::Listeners::closed, std::move(listener));
}

void client::SetSocketOpenListener(SocketListener listener)
{
    state_->SetListener(&ClientState::Listeners::socket_opened, std::move(listener));
}

void client::SetSocketCloseListener(SocketListener listener)
{
    state_->SetListener(&ClientState::Listeners::socket_closed, std::move(listener));
}

void client::ClearConnectionListeners()
{
    state_->ClearConnectionListeners();
}

void client::ClearSocketListeners()
{
    state_->ClearSocketListeners();
}

void client::SetReconnectDelay(unsigned first_ms, unsigned max_ms)
{
    state_->UpdateOptions([&](ClientState::Options& o) {
        o.first_delay_ms = qMax(1u, first_ms);
        o.max_delay_ms = qMax(o.first_delay_ms, max_ms);
    });
}

void client::SetConnectTimeout(unsigned ms)
{
    state_->UpdateOptions([&](ClientState::Options& o) { o.connect_timeout_ms = qMax(1u, ms); });
}

void client::SetBacklogBound(unsigned events)
{
    state_->GetBacklog()->SetBound(events);
}

void client::SetSslConfiguration(const QSslConfiguration& configuration)
{
    state_->UpdateOptions([&](ClientState::Options& o) {
        o.has_ssl = true;
        o.ssl = configuration;
    });
}

void client::Connect(const std::string& uri, const std::map<std::string, std::string>& query,
                     const std::map<std::string, std::string>& headers)
{
    const ClientState::Options options = state_->GetOptions();
    ConnectionSettings settings;
    settings.url = EngineUrl(uri, query);
    for (const auto& header : headers)
        settings.headers.append(
            qMakePair(QByteArray::fromStdString(header.first), QByteArray::fromStdString(header.second)));
    settings.ssl = TlsConfiguration(options);
    settings.first_delay_ms = options.first_delay_ms;
    settings.max_delay_ms = options.max_delay_ms;
    settings.connect_timeout_ms = options.connect_timeout_ms;

    EngineConnection* connection = state_->Connection();
    state_->Post([connection, settings] { connection->Open(settings); });
}

socket* client::Socket(const std::string& nsp)
{
    return state_->Socket(nsp);
}

void client::Close()
{
    ClientState* state = state_.get();
    state_->Run([state] { state->Connection()->Close(); });
}

}  // namespace sio
