#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>

// The CAs that the client trusts when "server/ca_certificates" names a file:
// the system store followed by the file's. Parsing the system store is the
// dearest step of start-up, so it is done once for the whole process, on a
// worker thread, and the API client and both Socket.IO clients share the
// result. A file that changed on disk is read again.
struct TrustedCertificates {
    QList<QSslCertificate> all;        // system CAs, then the file's new ones
    QList<QSslCertificate> from_file;  // empty: the file holds no readable one
};

// Starts reading `file` and the system store in the background, so that
// start-up can go on meanwhile, and waits for that reading when it goes out
// of scope: a program that returns before it needed the list (a second
// instance) does not leave the worker running into Qt's exit.
class TrustedCertificatesLoad {
public:
    explicit TrustedCertificatesLoad(const QString& file);
    ~TrustedCertificatesLoad();
    TrustedCertificatesLoad(const TrustedCertificatesLoad&) = delete;
    TrustedCertificatesLoad& operator=(const TrustedCertificatesLoad&) = delete;

private:
    QString file_;
};

// The list for `file`: waits for a load still running, starts one when none
// was.
TrustedCertificates LoadTrustedCertificates(const QString& file);

// `cas` followed by the trusted ones it lacks.
QList<QSslCertificate> JoinedWithTrusted(QList<QSslCertificate> cas, const TrustedCertificates& trusted);
