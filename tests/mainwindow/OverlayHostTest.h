#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// The overlay host on the real main window: its page stack, its two
// geometries through report begin and end and the web mode (also across a
// resize of the window), and the mention dispatch, with small test widgets
// standing in for the hosted forms that do not exist yet.
class OverlayHostTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void PageStack();
    void Geometry_data();
    void Geometry();
    void MentionDispatch_data();
    void MentionDispatch();
    void MeetingNeedsAnOrganisationCircle();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
