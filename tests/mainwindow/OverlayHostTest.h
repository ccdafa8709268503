#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// The overlay host on the real main window: its page stack, its two
// geometries through report begin and end and the web mode (also across a
// resize of the window), the mention dispatch, with small test widgets
// standing in for the hosted forms, and its pages built when first opened,
// by the hub's signals or the circle page's buttons, with what was shown
// before.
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
    void PagesAreBuiltWhenFirstOpened_data();
    void PagesAreBuiltWhenFirstOpened();
    void LatePagesGetTheCircleAndOrganisationShownBefore();
    void PickerBuiltByACommentAnswersIt();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
