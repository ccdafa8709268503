#pragma once

#include <QObject>

// The rows of the organisation forms on their own: member rows and their
// menu button, the member menu, the rows of my organisations and of the
// member import.
class OrgRowsTest : public QObject {
    Q_OBJECT

private slots:
    void MemberRowColours();
    void MemberRowMenuButton_data();
    void MemberRowMenuButton();
    void MemberRowSetType();
    void MemberMenu_data();
    void MemberMenu();
    void OrganizationRow();
    void DisabledImportRowStaysUnchecked();
    void ImportRowTogglesOnPress();
    void ChosenRowHidesPhoneWhenNarrow();
    void UpdateMemberChangesNameOnly();
    void ImportRowNameTakesItsRoom_data();
    void ImportRowNameTakesItsRoom();
};
