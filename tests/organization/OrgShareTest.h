#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// The organisation share form: its link and QR code, copying, saving the
// QR code into the chosen folder under a bare file name, and the buttons'
// own looks under the pointer.
class OrgShareTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void LinkAndQrcode_data();
    void LinkAndQrcode();
    void CopiesTheLink();
    void ButtonsUnderThePointer();
    void SavesTheQrcode_data();
    void SavesTheQrcode();
    void FailedSave();
    void CancelledFolderDoesNothing();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
