#pragma once

#include "CodeCountdown.h"
#include "common/constants/AppSettings.h"
#include "network/ReplyBound.h"
#include "widgets/OnDemand.h"

#include <QNetworkReply>
#include <QString>
#include <QWidget>

class QJsonArray;
class QLabel;
class QLineEdit;
class NetworkManager;
class QPushButton;
class QTimer;
class QVBoxLayout;

// The window shown while nobody is logged in. Its four cards (login with the
// QR-code and account pages, registration, password reset, reset done) sit
// one above the other and exactly one is visible. A completed login opens the
// main window and closes this one, which deletes itself.
//
// The sources are split by road: LoginForm.cpp (window, cards, switching),
// LoginFormAccount.cpp (account login and the completion every road ends
// in), LoginFormQrcode.cpp, LoginFormRegister.cpp and LoginFormReset.cpp.
// The login card is made with the window; the registration, reset and
// reset-done cards the first time they are shown, so the window maps without
// them. Whatever the window does outside a card (a login's completion, the
// busy account road, leaving the registration) works on a card that was never
// made; a card's own slots and replies run only once it exists, since they
// answer its widgets or its requests (the two countdown slots reached only
// through the meta object make it), and a card once made stays until the
// window goes.
//
// Every timer is a named child of the window, so a test may shorten its
// interval. Every request waits through Await, so none waits longer than the
// login road's bound; while a road the user started runs, the part of the
// card it started from takes no input.
class LoginForm : public QWidget {
    Q_OBJECT

public:
    explicit LoginForm(QWidget* parent = nullptr);
    ~LoginForm() override;

public slots:
    void SwitchLoginMethod();
    void OnPhoneTextEditTextChanged(QString text);
    void OnPasswordTextEditTextChanged(QString text);
    void OnLoginButtonClicked();
    void OnSwitchPhoneRegisterButtonClicked();
    void OnSwitchEmailRegisterButtonClicked();
    void OnPhoneRegisterButtonClicked();
    void OnEmailRegisterButtonClicked();
    void OnSwitchButtonClicked();
    void OnVerifyPhoneLineEditTextChanged(QString text);
    void OnVerifyEmailLineEditTextChanged(QString text);
    void OnVervifyPhoneCodeLineEditTextChanged(QString);
    void OnVervifyEmailCodeLineEditTextChanged(QString);
    void OnVerifyPhoneCodeButtonClicked();
    void OnVerifyEmailCodeButtonClicked();
    void OnAppProtocolButtonClicked();
    void OnCheckVerifyCodeRequestFinished();
    void OnReturnButtonClicked();
    void OnShowFirstPasswordButtonClicked();
    void OnShowSecondPasswordButtonClicked();
    void OnSetPasswordLineEditTextChanged(QString text);
    void OnStartAppButtonClicked();
    void OnUserRegisterRequestFinished();
    void OnDownloadAppButtonClicked();
    void GetQrcodeLoginId();
    void OnGetQrcodeLoginIdRequestFinished();
    void GetSessionidForLoginQrcodeId();
    void CheckLoginState();
    void GetCsrftoken();
    void OnGetCsrftokenRequestFinished();
    void GetUserInfo();
    void OnGetUserInfoRequestFinished();
    void AccountLogin();
    void OnAccountLoginRequestFinished();
    void OnCheckPhoneRegisteredStateFinished();
    void OnGetPhoneVerifyCodeRequestFinished();
    void SetVerifyPhoneCodeTimerRunning(bool state);
    void UpdateVerifyPhoneCodeTimer();
    void OnCheckEmailRegisteredStateFinished();
    void OnGetEmailVerifyCodeRequestFinished();
    void SetVerifyEmailCodeTimerRunning(bool state);
    void UpdateVerifyEmailCodeTimer();
    void ForgetPasswordCode();
    void ForgetPasswordProcess();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // One code button with its countdown: the registration's phone and e-mail
    // buttons behave alike and differ only in these parts.
    struct RegisterCode : CodeCountdown {
        QLineEdit* field = nullptr;  // the phone number or e-mail address
    };
    using CodeRequest = QNetworkReply* (NetworkManager::*)(QString, QString, QString);
    using ReplySlot = void (LoginForm::*)();
    // The road a login runs on. The replies both roads share (the CSRF cookie,
    // the organisation list) carry the road that asked for them, so a switch
    // of page while they are under way does not move them to the other road.
    enum class LoginRoad { Qrcode, Account };

    // Connects the reply's end to the slot (a member slot or a functor, gone
    // with the window) and bounds the wait for it.
    template <typename Slot>
    void Await(QNetworkReply* reply, Slot slot)
    {
        BoundReply(reply, LoginRoadBoundMs());
        connect(reply, &QNetworkReply::finished, this, slot);
    }
    // Await for a request of one road: its reply slot reads the road back
    // with RoadOf.
    void AwaitOnRoad(QNetworkReply* reply, LoginRoad road, ReplySlot slot);
    static LoginRoad RoadOf(const QNetworkReply* reply);
    // The road of the page on show.
    LoginRoad CurrentRoad() const { return qrcode_mode_ ? LoginRoad::Qrcode : LoginRoad::Account; }
    void RequestCsrftoken(LoginRoad road);
    void RequestOrganisationList(LoginRoad road);

    void BuildLoginCard();
    QWidget* BuildQrcodePage();
    QWidget* BuildAccountPage();
    QWidget* NewRegisterCard();
    QWidget* BuildPhoneForm();
    QWidget* BuildEmailForm();
    QWidget* BuildSetPasswordStep(QWidget* card);
    QWidget* NewResetCard();
    QWidget* NewResetSuccessCard();
    // Puts a card made on first use into the page stack.
    void AddCard(QWidget* card);

    void ShowLastOrganization();
    void ResetRegisterPages();
    void ShowLoginCard();
    void StopQrcodeTimers();
    void AbandonQrcodeLogin();
    // The code request brought no code: the user is told, and it is sent
    // again soon.
    void RetryQrcodeLoginId(const QString& text);
    void ResetQrcodeRetry();
    // A state reply that cannot be read; after a few in a row the code ends.
    void OnUnreadableLoginState();
    // The account road runs (from the account page, or after a registration
    // from the password step): both take no input until it ends.
    void SetAccountRoadBusy(bool busy);
    // A login that did not complete, on the road it ran: the text (none: no
    // message) is shown, the account road's form takes input again, and the
    // QR-code road starts over with a new code.
    void EndFailedLogin(const QString& text, LoginRoad road);

    void OnRegisterCodeButtonClicked(RegisterCode& code, QNetworkReply* (NetworkManager::*check)(QString),
                                     ReplySlot reply_slot);
    void OnRegisteredStateFinished(RegisterCode& code, CodeRequest request, ReplySlot reply_slot);
    void OnRegisterCodeRequestFinished(RegisterCode& code);
    void UpdateEmailRegisterButton();

    void ApplyResetReadyRule();
    void OnResetAccountChanged();
    void OnResetPasswordChanged();
    void OnResetCodeChanged();
    void OnResetCodeButtonClicked();
    void OnResetCodeRequestFinished(QNetworkReply* reply);
    void OnResetVerifyFinished(QNetworkReply* reply, const QString& account, const QString& password);
    void OnResetRequestFinished(QNetworkReply* reply);
    void UpdateResetCodeTimer();

    void CompleteLogin(const QJsonArray& organisations, LoginRoad road);

    // Login card.
    QWidget* center_container_ = nullptr;
    QLabel* logo_label_ = nullptr;
    QLabel* title_label_ = nullptr;
    QLabel* tip_label_ = nullptr;
    QPushButton* switch_button_ = nullptr;
    QPushButton* register_button_ = nullptr;

    // QR-code page.
    QWidget* qrcode_page_ = nullptr;
    QLabel* qrcode_label_ = nullptr;
    QLabel* qrcode_logo_label_ = nullptr;

    // Account page.
    QWidget* account_page_ = nullptr;
    QLineEdit* account_line_edit_ = nullptr;
    QLineEdit* password_line_edit_ = nullptr;
    QPushButton* forget_password_button_ = nullptr;
    QPushButton* login_button_ = nullptr;

    // The page stack: the cards one above the other; only the one on show
    // takes room.
    QVBoxLayout* page_stack_layout_ = nullptr;

    // Registration card; its parts are null until it is made.
    OnDemand<QWidget> register_widget_{[this] { return NewRegisterCard(); }};
    QWidget* register_forms_widget_ = nullptr;
    QWidget* phone_form_widget_ = nullptr;
    QLineEdit* phone_line_edit_ = nullptr;
    QLineEdit* phone_code_line_edit_ = nullptr;
    QPushButton* phone_code_button_ = nullptr;
    QPushButton* switch_email_button_ = nullptr;
    QPushButton* phone_register_button_ = nullptr;
    QWidget* email_form_widget_ = nullptr;
    QLineEdit* email_line_edit_ = nullptr;
    QLineEdit* email_code_line_edit_ = nullptr;
    QPushButton* email_code_button_ = nullptr;
    QLineEdit* institution_line_edit_ = nullptr;
    QPushButton* switch_phone_button_ = nullptr;
    QPushButton* email_register_button_ = nullptr;
    QWidget* set_password_widget_ = nullptr;
    QPushButton* return_button_ = nullptr;
    QLineEdit* first_password_line_edit_ = nullptr;
    QPushButton* first_eye_button_ = nullptr;
    QLineEdit* second_password_line_edit_ = nullptr;
    QPushButton* second_eye_button_ = nullptr;
    QPushButton* start_app_button_ = nullptr;
    QPushButton* login_switch_button_ = nullptr;
    QPushButton* protocol_button_ = nullptr;

    // Reset card and its success card; their parts are null until made.
    OnDemand<QWidget> forget_password_widget_{[this] { return NewResetCard(); }};
    QLineEdit* reset_account_line_edit_ = nullptr;
    QLineEdit* reset_password_line_edit_ = nullptr;
    QLineEdit* reset_confirm_line_edit_ = nullptr;
    QLineEdit* reset_code_line_edit_ = nullptr;
    QPushButton* reset_code_button_ = nullptr;
    QPushButton* reset_confirm_button_ = nullptr;
    QPushButton* reset_return_button_ = nullptr;
    QLabel* reset_account_error_label_ = nullptr;
    QLabel* reset_password_error_label_ = nullptr;
    QLabel* reset_code_error_label_ = nullptr;
    OnDemand<QWidget> reset_success_widget_{[this] { return NewResetSuccessCard(); }};
    QPushButton* go_login_button_ = nullptr;

    QPushButton* download_button_ = nullptr;

    QTimer* qrcode_renewal_timer_ = nullptr;
    QTimer* qrcode_poll_timer_ = nullptr;
    // Single shot: asks again for a code that did not come; its interval
    // doubles while the requests keep failing.
    QTimer* qrcode_retry_timer_ = nullptr;
    RegisterCode phone_code_;
    RegisterCode email_code_;
    CodeCountdown reset_code_;

    QString qrcode_login_id_;
    QString account_;
    QString password_;
    QString institution_;
    bool qrcode_mode_ = true;
    // One state poll at a time: a silent server must not gather a poll per tick.
    bool qrcode_poll_outstanding_ = false;
    // Code requests in a row that brought no code.
    int qrcode_failed_codes_ = 0;
    // State replies in a row that could not be read.
    int qrcode_unreadable_states_ = 0;
    // A QR state reply handed over a session: later state replies of the
    // same code are ignored until a new code is asked for.
    bool qrcode_confirmed_ = false;
    // The first completion wins: overlapping roads must not open a second
    // main window or connect the real-time client twice.
    bool login_completed_ = false;
};
