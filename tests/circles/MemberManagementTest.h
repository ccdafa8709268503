#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// The member page: who sees "移除" and what the platform allows, the
// organisation's main circle, the name filter, and inviting from the
// organisation or from friends, added at once or waiting for consent.
class MemberManagementTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void InviteFromTheOrganization();
    void InviteFriendsAsOwner();
    void InviteFriendsWaitsForConsent();
    void PickerConfirmsOnlyAChoice();
    void OwnerRemovesMembers();
    void RowReloadedWhileAsked();
    void OthersCannotRemove();
    void MainCircleShowsTheHint();
    void FilterByName();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
