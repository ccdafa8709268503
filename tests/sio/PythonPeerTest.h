#pragma once

#include "PythonPeer.h"

#include <QObject>

#include <memory>

namespace sio {
class client;
}
class ListenerLog;

// The client against python-socketio, a server written apart from ours: what
// it reads on the wire is what any Socket.IO 4 server reads.
class PythonPeerTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void SendsQueryAndCookie_data();
    void SendsQueryAndCookie();
    void CarriesBinaryEventsBothWays_data();
    void CarriesBinaryEventsBothWays();
    void FollowsServerDisconnect_data();
    void FollowsServerDisconnect();
    void ReconnectsAfterServerRestart();
    void RetriesRefusedNamespace_data();
    void RetriesRefusedNamespace();

private:
    std::unique_ptr<sio::client> MakeClient(ListenerLog* log) const;

    PythonPeer peer_;
};
