/*
 * Declares a Qt Test class whose private slots run in the order written, where a slot ending in
 * _data supplies the rows for its namesake. The fake platform and the list of opened addresses are
 * members, so they outlive a single test.
 */
#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace vltest {
class FakePlatform;
}

// Catches what the widgets open with QDesktopServices.
class OpenedUrls : public QObject {
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    // Must stay a slot taking one QUrl, because QDesktopServices calls its handlers by name.
    void Open(const QUrl& url) { urls.append(url); }
};

class DownloadTest : public QObject {
    Q_OBJECT

public:
    DownloadTest();
    ~DownloadTest() override;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void BareFileNames_data();
    void BareFileNames();
    void AttachmentLandsInDocumentsWithProgress();
    void UsersOwnFileKeepsItsName();
    void NumberedNames_data();
    void NumberedNames();
    void OnlyHttpsIsFetched_data();
    void OnlyHttpsIsFetched();
    void FailedDownloadKeepsOlderFile_data();
    void FailedDownloadKeepsOlderFile();
    void DownloadByUrlFailsQuietly();
    void CardsShowFinishedDownloadsAndOpenThem();
    void Screenshot();

private:
    QString Put(const QString& name, const QByteArray& bytes);

    std::unique_ptr<vltest::FakePlatform> platform_;
    OpenedUrls opened_;
};
