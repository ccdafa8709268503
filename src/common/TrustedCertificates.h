#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>

// The CAs that the client trusts: the system store and the extra CAs of the
// PEM file that "server/ca_certificates" names. The system store is never
// parsed: Qt's TLS backend lets OpenSSL look an issuer up by its hash in the
// system's certificate folders during each handshake, as long as no CA list
// is set on a configuration. The file's CAs are added to what is checked
// beside that lookup (TrustCaCertificates).

// Starts reading `file` in the background, the first use of the TLS library
// (which loads and sets up OpenSSL), so that start-up can go on meanwhile,
// and waits for that reading when it goes out of scope: a program that
// returns before it needed the list (a second instance) does not leave the
// worker running into Qt's exit.
class TrustedCertificatesLoad {
public:
    explicit TrustedCertificatesLoad(const QString& file);
    ~TrustedCertificatesLoad();
    TrustedCertificatesLoad(const TrustedCertificatesLoad&) = delete;
    TrustedCertificatesLoad& operator=(const TrustedCertificatesLoad&) = delete;

private:
    QString file_;
};

// The CAs of `file`, read once for the whole process (empty: none could be
// read); waits for a load still running, starts one when none was. A file
// that changed on disk is read again.
QList<QSslCertificate> LoadTrustedCertificates(const QString& file);

// Adds `cas` to Qt's default TLS configuration, which the API client, both
// Socket.IO clients and certificate checks of the web views use, and keeps
// the lookup of the system store on. Certificates it already holds are not
// added twice.
void TrustCaCertificates(const QList<QSslCertificate>& cas);
