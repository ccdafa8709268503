#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// The organisation share form: its link and QR code, copying, and saving the
// QR code into the chosen folder under a bare file name.
class OrgShareTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void LinkAndQrcode_data();
    void LinkAndQrcode();
    void CopiesTheLink();
    void SavesTheQrcode_data();
    void SavesTheQrcode();
    void FailedSave();
    void CancelledFolderDoesNothing();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
