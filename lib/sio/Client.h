#pragma once

#include "Message.h"
#include "Socket.h"

#include <QSslConfiguration>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace sio {

enum CloseReason : int {
    kCloseNormal = 0,   // closed by Close()
    kCloseDropped = 1,  // lost: the server went away, stopped pinging or closed the transport
};

// A Socket.IO 4 client over one WebSocket (Engine.IO 4, no polling). Each
// client runs a network thread of its own, started by the first Connect; every
// listener and event handler runs on it. Methods may be called from any thread.
//
// Connection lifecycle: opened when the Engine.IO handshake completes; failed
// when the first attempt after Connect fails; a lost connection reports its
// open namespaces closed, then closed(kCloseDropped). Every failure is followed
// by unlimited retries: reconnect(attempt, delay) when one is scheduled,
// reconnecting when it starts. The delay doubles from the first to the largest
// value and starts over after a successful open.
class client {
public:
    using ConnectionListener = std::function<void()>;
    using ReconnectListener = std::function<void(unsigned attempt, unsigned delay_ms)>;
    using CloseListener = std::function<void(CloseReason reason)>;
    using SocketListener = std::function<void(const std::string& nsp)>;

    client();
    ~client();  // closes the connection and ends the network thread
    client(const client&) = delete;
    client& operator=(const client&) = delete;

    void SetOpenListener(ConnectionListener listener);
    void SetFailListener(ConnectionListener listener);
    void SetReconnectingListener(ConnectionListener listener);
    void SetReconnectListener(ReconnectListener listener);
    void SetCloseListener(CloseListener listener);
    void SetSocketOpenListener(SocketListener listener);
    void SetSocketCloseListener(SocketListener listener);
    // Once these return, the cleared listeners are not called again.
    void ClearConnectionListeners();  // opened, failed, reconnecting, reconnect, closed
    void ClearSocketListeners();      // socket opened, socket closed

    // Settings taken by the next Connect.
    void SetReconnectDelay(unsigned first_ms, unsigned max_ms);  // default 5000, 25000
    void SetConnectTimeout(unsigned ms);                         // default 20000
    // The events held at once (socket::Hold) at which the network thread
    // stops reading until half of them are released, so that TCP holds back
    // what the handlers cannot take yet. Pings are answered as they are
    // read. 0 (the default): no bound. Taken at once. Reading also stops,
    // bound or not, while 1 MiB written waits unsent, until half of it left.
    void SetBacklogBound(unsigned events);
    // TLS: Qt's default configuration unless set, so CAs a program adds to
    // that one are trusted beside the system store. The server's certificate
    // and host name are always verified.
    void SetSslConfiguration(const QSslConfiguration& configuration);

    // Connects to `uri` (http(s) or ws(s); its path is the Socket.IO path,
    // "/socket.io/" when empty) with extra query parameters and handshake
    // headers. An open connection is closed first.
    void Connect(const std::string& uri, const std::map<std::string, std::string>& query = {},
                 const std::map<std::string, std::string>& headers = {});
    // The socket of a namespace ("/" when empty), created on first use and
    // joined whenever the connection is open.
    socket* Socket(const std::string& nsp = "/");
    // Leaves every namespace and closes the connection; waits until the network
    // thread has done so, so no listener or handler runs after it returns.
    void Close();

private:
    std::unique_ptr<ClientState> state_;
};

}  // namespace sio
