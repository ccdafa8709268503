#pragma once

#include <QObject>

// The store's file: encrypted with the password setting, refused without
// damage under a wrong password or a newer format, migrated from the format
// of earlier releases, and kept as it is when it cannot be read.
class StoreFileTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void FileIsEncrypted();
    void BadPasswordChangesNothing_data();
    void BadPasswordChangesNothing();
    void OlderFormatMigrates_data();
    void OlderFormatMigrates();
    void NewerFormatIsRefusedUntouched();
    void CopiesOfANoticeAreFoldedOnce();
    void CommentsSharingLowBitsAreTwoNotices_data();
    void CommentsSharingLowBitsAreTwoNotices();
    void UnreadableFileIsKeptAndTheRunInMemory_data();
    void UnreadableFileIsKeptAndTheRunInMemory();
};
