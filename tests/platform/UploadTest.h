#pragma once

#include <QObject>

#include <memory>

class QNetworkAccessManager;
struct FetchResult;
namespace vltest {
class FakePlatform;
}

// The upload host (form upload and block upload) and the image host.
class UploadTest : public QObject {
    Q_OBJECT
public:
    UploadTest();
    ~UploadTest() override;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void FormUploadStoresAndServes_data();
    void FormUploadStoresAndServes();
    void BlockUploadStores_data();
    void BlockUploadStores();
    void ExistingKeyAnswers614_data();
    void ExistingKeyAnswers614();
    void ChosenErrorsAnswer_data();
    void ChosenErrorsAnswer();
    void BrokenUploadsAreRefused_data();
    void BrokenUploadsAreRefused();
    void ImageHostServesPutFiles();

private:
    FetchResult FormUpload(const QString& key, const QByteArray& data, const QString& token);
    // Runs the block protocol in chunks of 262144 bytes; returns the first
    // failed call, or the mkfile answer.
    FetchResult BlockUpload(const QString& key, const QByteArray& data, const QString& token);

    std::unique_ptr<vltest::FakePlatform> platform_;
    std::unique_ptr<QNetworkAccessManager> manager_;
};
