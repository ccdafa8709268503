/*
 * Declares a Qt Test class whose private slots the test runner finds by name: initTestCase runs
 * once, init before each test function, and a slot ending in _data fills the rows for the test it
 * is named after.
 */
#pragma once

#include "FakePlatform.h"

#include <QObject>
#include <QTemporaryDir>

#include <memory>

class ImageBrowserWidgetTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void Sizing_data();
    void Sizing();
    void ImagesAreScaledIntoTheirLabel_data();
    void ImagesAreScaledIntoTheirLabel();
    void ButtonsFollowThePosition_data();
    void ButtonsFollowThePosition();
    void ActivityImagesAreDownloadedOnceAndCached();
    void SavingWritesIntoTheChosenFolder();
    void SaveFailuresAndCancels();
    void LateDownloadOnlyFillsTheCache();
    void DownloadAfterCloseTouchesNothing();
    void OversizedPicturesAreNeverDecoded_data();
    void OversizedPicturesAreNeverDecoded();
    void SavingKeepsTheUsersOwnFile();
    void ImagesStillUploadingShowAtOnce();
    void JustPostedImageNamedOverHttp();
    void Screenshot();

private:
    // Puts a PNG on the image host; its address.
    QString PutImage(const QString& name, const QSize& size, const QColor& left, const QColor& right);

    // Members are destroyed in reverse order, so folder_ goes before platform_.
    std::unique_ptr<vltest::FakePlatform> platform_;
    std::unique_ptr<QTemporaryDir> folder_;
};
