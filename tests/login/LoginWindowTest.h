#pragma once

#include "FakePlatform.h"

#include <QObject>
#include <QUrl>

#include <memory>

// The window itself: what a new window shows, the saved organisation in its
// header, card switching, the web links, log-out's clean-up, and screenshots
// of every card.
class LoginWindowTest : public QObject {
    Q_OBJECT
public slots:
    void OnUrlOpened(const QUrl& url) { opened_urls_.append(url); }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void NewWindowOpensOnTheQrcodePage();
    void SavedOrganizationInTheHeader_data();
    void SavedOrganizationInTheHeader();
    void SwitchButtonTogglesTheLoginPages();
    void ForgottenPasswordCardKeepsItsFields();
    void RegistrationCardAndBack();
    void CardsAreMadeWhenFirstShown();
    void LinksOpenTheWebPages();
    void LogoutDeletesEveryExistingWindow();
    void ScreenshotsOfEveryCard();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
    QList<QUrl> opened_urls_;
};
