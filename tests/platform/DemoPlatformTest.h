#pragma once

#include <QObject>

#include <memory>

class QNetworkAccessManager;
namespace vltest {
class FakePlatform;
}

// The demo platform of scripts/run: configured by configure-client.js, and
// its login road and data set as the client meets them.
class DemoPlatformTest : public QObject {
    Q_OBJECT
public:
    DemoPlatformTest();
    ~DemoPlatformTest() override;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void ConfigureClientPointsSettingsAtTheServer();
    void AccountLogin_data();
    void AccountLogin();
    void QrCodeLoginWaitsForConfirmation();
    void DataSetIsCoherent();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
    std::unique_ptr<QNetworkAccessManager> manager_;
};
