/*
 * Declares a QtTest fixture whose private slots the test runner finds through the meta-object and
 * calls by name: initTestCase before the first test, init before each one, cleanupTestCase after
 * the last. A slot ending in _data fills the table that its namesake then runs over row by row.
 * What the tests have in common is held in the two members.
 */
#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace vltest {
class FakePlatform;
}

class ImageLoaderTest : public QObject {
    Q_OBJECT

public:
    ImageLoaderTest();
    ~ImageLoaderTest() override;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void RequestsImageViewOfWidgetSize_data();
    void RequestsImageViewOfWidgetSize();
    void OneRequestPerUrlInFlight_data();
    void OneRequestPerUrlInFlight();
    void DestroyedLabelIsNeverTouched();
    void PixmapCacheAnswersWithoutRequest();
    void BadDownloadLeavesPlaceholder_data();
    void BadDownloadLeavesPlaceholder();
    void CacheKeepsToItsBound();
    void NeverReachesObjectAtReusedAddress_data();
    void NeverReachesObjectAtReusedAddress();
    void LatestLoadOfWidgetWins();
    void HugeImageIsRefusedFromItsHeader();
    void OnlyHttpsAddressesLoad_data();
    void OnlyHttpsAddressesLoad();
    void SecondStartShowsImageFromDiskCache();
    void PicturesInViewGoFirst();
    void PicturesOfGoneWidgetsAreNeverFetched();
    void EndedLoaderLetsGoOfEveryLoad();

private:
    QString Put(const QString& name, const QByteArray& bytes,
                const QString& type = QStringLiteral("image/png"));
    int RequestsFor(const QString& path) const;
    // Answers a GET of /files/images/<name> with a small PNG after the delay;
    // the picture's address.
    QString PutSlow(const QString& name, int delay_ms);

    // The type is only declared in this header, so the destructor has to be defined where the type
    // is complete.
    std::unique_ptr<vltest::FakePlatform> platform_;
    QString work_dir_;
};
