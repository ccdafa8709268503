#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A python-socketio 5 server over TLS on 127.0.0.1 (tests/sio/python_peer.py
// run by Debian's /usr/bin/python3), with a certificate made by openssl for
// 127.0.0.1. Scripted through its stdin; every call waits for the answer with
// a bound. Its log goes to a file in its folder, printed when it fails.
class PythonPeer {
public:
    PythonPeer() = default;
    ~PythonPeer();  // stops the server
    PythonPeer(const PythonPeer&) = delete;
    PythonPeer& operator=(const PythonPeer&) = delete;

    bool Start();    // a fresh server: nothing served, nothing recorded
    bool Restart();  // a fresh server on the port of the last one
    void Stop();

    QString Origin() const;  // "https://127.0.0.1:<port>"
    QString CaFile() const;

    // See python_peer.py for what each records.
    void Serve(const QString& nsp, bool refuse = false);
    QList<QJsonObject> Connects(const QString& nsp);
    int Connected(const QString& nsp);
    QJsonArray Events(const QString& nsp);
    int Emit(const QString& nsp, const QString& event, const QByteArray& binary_arg);
    int Drop(const QString& nsp, bool close_transport);

private:
    // One command and its answer; undefined (with a warning) when none came.
    QJsonValue Run(const QJsonObject& command);
    bool Launch(quint16 port);
    QJsonValue ReadAnswer();
    QString LogTail() const;

    QTemporaryDir dir_;
    QProcess process_;
    quint16 port_ = 0;
};
