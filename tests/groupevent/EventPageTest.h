#pragma once

#include "FakePlatform.h"

#include <QObject>
#include <memory>

// The group event page: the owner gets the editor (new or filled) and the
// registration list, a member the read-only page; loads answered late are
// dropped; saving refills the editor without rebuilding it, and a save
// answered after a reload still tells its outcome; closing disables the
// editor's buttons. A save locks the editor until its refill, which belongs
// to the circle that saved even when another circle opened meanwhile.
class EventPageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void OwnerSeesTheFilledEditor();
    void OwnerWithoutEventGetsAnEmptyEditor();
    void MemberSeesTheReadOnlyPage_data();
    void MemberSeesTheReadOnlyPage();
    void ReadOnlyLinkIsCopied();
    void LoadOfAnEarlierCircleIsDropped();
    void SavingRefillsWithoutRebuilding();
    void SaveAnsweredAfterAReload_data();
    void SaveAnsweredAfterAReload();
    void SaveLocksTheEditorUntilRefilled_data();
    void SaveLocksTheEditorUntilRefilled();
    void RefillAfterASwitchBelongsToTheCircleThatSaved();
    void PagesSwitchAndCloseDisablesButtons();
    void NetworkErrorKeepsThePages();
    void OverlayOpensItForTheCurrentCircle();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
