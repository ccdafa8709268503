#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// "我的机构" against the demo platform: the current organisation first,
// choosing, switching with the time of access, and a failed list.
class MyOrgListTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void CurrentFirstThenSwitch();
    void OneOrganizationShowsTheSessionsCopy();
    void FailedListShowsNoRow();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
