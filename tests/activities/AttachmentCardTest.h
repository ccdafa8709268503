/*
 * Declares the tests of the document, meeting and report cards; a slot ending in _data supplies
 * the rows for its namesake. Open() collects in opened_ the addresses that would otherwise reach
 * the desktop.
 */
#pragma once

#include <QObject>
#include <QUrl>

// The document card with its download, and the meeting and report cards.
class AttachmentCardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void DownloadToTheDocumentsFolder();
    void ExistingFileAsksFirst();
    void FailedDownloadIsReported();
    void DownloadKeepsToABareName_data();
    void DownloadKeepsToABareName();
    void DocumentLooks();
    void RunningMeeting();
    void EndedMeeting();
    void ClickBeforeTheAnswer();
    void MeetingAddressOutsideThePlatform_data();
    void MeetingAddressOutsideThePlatform();
    void ReportStatus_data();
    void ReportStatus();
    void ReportPage_data();
    void ReportPage();
    void CardsLiftUnderThePointer();

public slots:
    // Must remain a slot, since QDesktopServices calls it by name, and public, since QtTest runs
    // private slots as tests.
    void Open(const QUrl& url) { opened_.append(url); }

private:
    QList<QUrl> opened_;
};
