#pragma once

#include <QObject>

// The saved session of the logged-in user: what is written to the settings
// group "userinfo" (secrets kept private), read back, and cleared.
class SavedSessionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void FirstRunGivesDefaultsAndRereads();
    void SaveFromOrganisationList();
    void OrganisationListWithoutUser();
    void SessionCookiesRoundTrip();
    void CookieListWithoutSessionid();
    void QrCodeLoginRoad();
    void ClearKeepsOrganisation();
    void SecretsStayPrivate();
    void SwitchAndUpdateOrganisation();
    void DamagedRecordValues_data();
    void DamagedRecordValues();
    void ReadFromAnotherThread();
};
