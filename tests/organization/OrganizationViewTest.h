#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// The organisation page against the demo platform: the rows and the rights
// of each kind of viewer, the member menu and its actions, refusals by the
// server, a removal answered after the page moved on, search, the empty list
// and the compact header's fade.
class OrganizationViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void RowsAndRights_data();
    void RowsAndRights();
    void MenuEntries_data();
    void MenuEntries();
    void RemovesAMember();
    void RemovalAnsweredAfterASwitch_data();
    void RemovalAnsweredAfterASwitch();
    void ServerRefusesARemovalTheRowsOffered();
    void NoMembershipMeansNoRights();
    void LoadFailures_data();
    void LoadFailures();
    void SetsAnAdministrator();
    void SearchBoxesStayTogether();
    void EmptyListShowsThePlaceholder();
    void CompactHeaderFadesIn();
    void MenuStaysOnThePage();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
