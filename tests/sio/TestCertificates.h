#pragma once

#include <QString>

// Makes, with the openssl program, a test CA and a server certificate it
// issued for `alt_name` (a subjectAltName entry such as "IP:127.0.0.1" or
// "DNS:wrong.example"): ca.pem, server.pem and server.key in `dir`.
bool MakeServerCertificate(const QString& dir, const QString& alt_name);
