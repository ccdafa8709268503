/*
 * Writes an extension file and runs openssl three times in the target directory, stopping at the
 * first step that fails.
 */
#include "TestCertificates.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

bool MakeServerCertificate(const QString& dir, const QString& alt_name)
{
    const QString ext = dir + QStringLiteral("/server.ext");
    QFile file(ext);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("basicConstraints=critical,CA:FALSE\nextendedKeyUsage=serverAuth\nsubjectAltName=" +
               alt_name.toUtf8() + "\n");
    // Closing flushes the text to disk, where the third openssl run reads it.
    file.close();
    const QString cn = alt_name.mid(alt_name.indexOf(QLatin1Char(':')) + 1);
    // The order matters: the signing step reads ca.pem and ca.key from the first step and
    // server.csr from the second. The bare file names resolve against the working directory set
    // below.
    const QList<QStringList> steps = {
        {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
         QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-keyout"),
         QStringLiteral("ca.key"), QStringLiteral("-out"), QStringLiteral("ca.pem"), QStringLiteral("-subj"),
         QStringLiteral("/CN=Test CA"), QStringLiteral("-addext"),
         QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
         QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")},
        {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
         QStringLiteral("-keyout"), QStringLiteral("server.key"), QStringLiteral("-out"),
         QStringLiteral("server.csr"), QStringLiteral("-subj"), QStringLiteral("/CN=") + cn},
        {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), QStringLiteral("server.csr"),
         QStringLiteral("-CA"), QStringLiteral("ca.pem"), QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
         QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), QStringLiteral("2"),
         QStringLiteral("-extfile"), ext, QStringLiteral("-out"), QStringLiteral("server.pem")},
    };
    for (const QStringList& args : steps) {
        QProcess openssl;
        openssl.setWorkingDirectory(dir);
        openssl.start(QStringLiteral("openssl"), args);
        // An openssl that cannot be started also ends here, since waitForFinished returns false
        // for it as it does after 30 seconds.
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            return false;
    }
    return true;
}
