#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// The addresses of the platform's servers, read once from the application's
// settings (group "server") with the production deployment as default.
class ServerSettings {
public:
    static const ServerSettings& instance();

    QString ApiRoot() const { return api_root_; }        // https URL ending in "/"
    QString ApiHost() const { return api_host_; }        // host of the API root alone
    QString ApiOrigin() const { return api_origin_; }    // API root without its final "/"
    QString WebRoot() const { return web_root_; }        // https URL ending in "/"
    QString ChatOrigin() const { return chat_origin_; }  // no trailing "/"
    QString EduOrigin() const { return edu_origin_; }    // no trailing "/"
    QString UploadHost() const { return upload_host_; }  // https origin
    QString AgreementUrl() const { return agreement_url_; }
    // Hosts of the cloud storage from which stored documents are fetched.
    QStringList StorageHosts() const { return storage_hosts_; }
    QString CaCertificatesFile() const { return ca_certificates_; }

    // Adds the CAs of "server/ca_certificates" to Qt's default TLS
    // configuration, beside the system store; verification stays on. Returns
    // false when the file holds no certificate that can be read.
    bool InstallCaCertificates() const;

    // Re-reads the settings; for tests that point the settings at a server
    // after the first read.
    static void Reload();

private:
    ServerSettings();
    void Read();

    QString api_root_;
    QString api_host_;
    QString api_origin_;
    QString web_root_;
    QString chat_origin_;
    QString edu_origin_;
    QString upload_host_;
    QString agreement_url_;
    QStringList storage_hosts_;
    QString ca_certificates_;
};
