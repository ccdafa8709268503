#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// Pictures of the meeting and pre-posted forms and of the report view as a
// user sees them, under "screenshots" of the build folder: the meeting
// setting form filled in, the composer with a document ready, the pre-posted
// list with its reports, and the report view with its page.
class MeetingsPicturesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void MeetingSettingForm();
    void Composer();
    void PrepostList();
    void ReportView();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
