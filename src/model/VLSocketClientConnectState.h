#pragma once

#include <QMetaType>

// State of the classroom connection, as the live-report forms show it.
enum VLSocketClientConnectState : int {
    Disconnected = 0,  // closed or failed; also before the first connection
    Connecting = 1,    // a reconnection attempt is under way
    Connected = 2,
};

Q_DECLARE_METATYPE(VLSocketClientConnectState)
