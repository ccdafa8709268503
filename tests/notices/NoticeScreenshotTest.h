#pragma once

#include <QObject>

// The notice list with notices of the demo data set, as a user sees it after
// pressing the message button; the pictures go to
// <build tree>/screenshots/notices/.
class NoticeScreenshotTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void ListOfDemoNotices();
    void EmptyList();
    void DetailPanelPlaceholders_data();
    void DetailPanelPlaceholders();
};
