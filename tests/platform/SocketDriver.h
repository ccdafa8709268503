#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

// A real socket.io-client (Node.js) in a child process, commanded by JSON lines
// (tests/platform/sio-driver.js). Reports arrive while the event loop runs.
class SocketDriver {
public:
    bool Start();
    ~SocketDriver();

    void Connect(const QString& id, const QString& url, const QString& path, const QString& ca_file,
                 const QString& cookie, bool reconnection = false);
    void Emit(const QString& id, const QString& event, const QByteArray& binary_arg);
    void Close(const QString& id);
    void CloseAll();  // every socket still open

    // Reports so far (read from the child's output), optionally of one type.
    QList<QJsonObject> Reports(const QString& id, const QString& type = QString());
    int Count(const QString& id, const QString& type) { return Reports(id, type).size(); }
    QString Output() const { return output_; }

private:
    void Send(const QJsonObject& command);
    void ReadReports();

    QProcess process_;
    QList<QJsonObject> reports_;
    QStringList open_;
    QByteArray pending_;
    QString output_;
};
