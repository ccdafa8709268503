#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace vltest {

// A session bus of the test's own (dbus-daemon on a socket in a temporary
// folder), optionally with the test secret store of secret_service.py on it.
// Nothing is set in the environment: a test hands Address() to the process
// that should use the bus, as DBUS_SESSION_BUS_ADDRESS.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();  // ends the secret store and the bus
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Makes `name` activatable with a program that never takes it: calls to
    // it wait. Before Start.
    bool AddSilentService(const QString& name);
    // Starts the bus; false (with a warning) when dbus-daemon is missing or fails.
    bool Start();
    QString Address() const { return address_; }

    // (Re)starts the secret store on the bus. `delay_s`: 0 answers at once,
    // more answers each call that late, less than 0 never. What it holds
    // survives a restart.
    bool StartSecretStore(double delay_s);
    void StopSecretStore();
    // What the store holds: folder (the application) -> key -> value.
    QJsonObject SecretStoreContent() const;

private:
    QTemporaryDir dir_;
    QProcess bus_;
    QProcess store_;
    QString address_;
};

}  // namespace vltest
