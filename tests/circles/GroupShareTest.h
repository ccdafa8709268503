#pragma once

#include "FakePlatform.h"

#include <QObject>
#include <QUrl>

#include <memory>

// Sharing a circle: the link, its QR code as zbarimg reads it, the
// clipboard, the JPEG saved in the chosen folder under a bare name, and the
// buttons' own looks under the pointer.
class GroupShareTest : public QObject {
    Q_OBJECT

public slots:
    // Stands in for the desktop's default application.
    void OpenUrl(const QUrl& url);

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void LinkAndQrcode();
    void CopiesTheLink();
    void ButtonsUnderThePointer();
    void SavesTheQrcode_data();
    void SavesTheQrcode();
    void FailedSaveSaysSo();
    void KeepsTheUsersOwnFile();
    void CancelledFolderSavesNothing();
    void CloseButtonHidesTheCard();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
    QList<QUrl> opened_;
};
