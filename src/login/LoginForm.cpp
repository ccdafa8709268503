// The window itself: members, the login card's header, the page stack, card
// switching, the saved organisation in the header and the links to the web.
#include "LoginForm.h"

#include "LoginWidgets.h"
#include "QrcodeRhythm.h"
#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "common/constants/AppConstants.h"
#include "common/constants/AppSettings.h"
#include "common/constants/ResourcePaths.h"
#include "common/constants/UiTexts.h"
#include "model/VLOrganization.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/StyledBackground.h"
#include "widgets/image/ImageLoader.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

using namespace login_ui;

namespace {

// Each timeout of a countdown timer takes one off a count of seconds, so this has to stay one
// second: at 500 the 60-second wait would be over in about 30.
constexpr int kCountdownTickMs = 1000;

// The timer comes back stopped and belongs to the parent. Its interval is already set, so a plain
// start() is enough.
QTimer* MakeTimer(QObject* parent, const QString& object_name, int interval_ms)
{
    auto* timer = new QTimer(parent);
    timer->setObjectName(object_name);
    timer->setInterval(interval_ms);
    return timer;
}

}  // namespace

LoginForm::LoginForm(QWidget* parent) : QWidget(parent)
{
    // The timers are made before anything else because StopQrcodeTimers() uses the three QR timers
    // without a null check.
    qrcode_renewal_timer_ =
        MakeTimer(this, QStringLiteral("qrcode_renewal_timer_"), qrcode_rhythm::kRenewalMs);
    qrcode_poll_timer_ = MakeTimer(this, QStringLiteral("qrcode_poll_timer_"), qrcode_rhythm::kPollMs);
    qrcode_retry_timer_ =
        MakeTimer(this, QStringLiteral("qrcode_retry_timer_"), qrcode_rhythm::kFirstRetryMs);
    qrcode_retry_timer_->setSingleShot(true);
    // The two registration countdowns get their timer, idle text and log name here, but no button
    // or field: those widgets do not exist until the registration card is made.
    phone_code_.timer = MakeTimer(this, QStringLiteral("phone_code_timer_"), kCountdownTickMs);
    phone_code_.idle_text = kTextGetSmsCode;
    phone_code_.log_name = "VerifyPhoneCodeTimerRuning";
    email_code_.timer = MakeTimer(this, QStringLiteral("email_code_timer_"), kCountdownTickMs);
    email_code_.idle_text = kTextGetEmailCode;
    email_code_.log_name = "VerifyEmailCodeTimerRuning";
    reset_code_.timer = MakeTimer(this, QStringLiteral("reset_code_timer_"), kCountdownTickMs);

    // close() is enough to end the window, so it has to be created with new. CompleteLogin()
    // therefore takes the user into a local before closing and touches no member afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(1295, 728);
    // The name must match the #LoginForm selector below. Selecting by name keeps the background
    // image off the child widgets.
    setObjectName(QStringLiteral("LoginForm"));
    setStyleSheet(QStringLiteral("#LoginForm{border-image:url(") + kImgLoginBackground +
                  QStringLiteral(");}"));

    // Has to run before the page stack is filled: it creates center_container_ with the window as
    // parent, and addWidget() then moves it into page_stack.
    BuildLoginCard();

    auto* page_stack = new QWidget(this);
    page_stack->setObjectName(QStringLiteral("page_stack_"));
    page_stack_layout_ = new QVBoxLayout(page_stack);
    page_stack_layout_->setSpacing(0);
    page_stack_layout_->setContentsMargins(0, 0, 0, 0);
    page_stack_layout_->addWidget(center_container_);

    // A child of the window and not of a card, so it stays in view whichever card is on show.
    download_button_ = MakeButton(
        this, QStringLiteral("download_button_"), QStringLiteral("下载VeloraAPP"),
        QStringLiteral("QPushButton{border: 0px;background: #2B59A8;border-radius: 8px;font-family: ") +
            kUiFontFamily +
            QStringLiteral(";font-size: 16px;font-weight: bold;color: #FFFFFF;}"
                           "QPushButton::hover{background:#1F488D;}"),
        QSize(572, 64));
    connect(download_button_, &QPushButton::clicked, this, &LoginForm::OnDownloadAppButtonClicked);

    auto* spacer = new QWidget(this);
    spacer->setMinimumHeight(16);
    spacer->setMaximumHeight(32);

    // The spare height is shared 5:5:6 above the card, between card and button, and below the
    // button, with the middle part held to 16 to 32 pixels. At the minimum height of 728, a
    // 597-pixel card and a 64-pixel button leave 67 pixels, which gives about 21, 21 and 25.
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(5);
    layout->addWidget(page_stack, 0, Qt::AlignHCenter);
    layout->addWidget(spacer, 5);
    layout->addWidget(download_button_, 0, Qt::AlignHCenter);
    layout->addStretch(6);

    // Needs the title and logo labels made by BuildLoginCard(). A logo load it queues runs ahead
    // of the code request queued next, since calls posted to one object keep their order.
    ShowLastOrganization();

    // The window's first requests wait for the event loop, so it maps without
    // them; start-up installs the CA list ahead of them.
    QMetaObject::invokeMethod(this, &LoginForm::GetQrcodeLoginId, Qt::QueuedConnection);

    connect(qrcode_poll_timer_, &QTimer::timeout, this, &LoginForm::GetSessionidForLoginQrcodeId);
    connect(qrcode_renewal_timer_, &QTimer::timeout, this, &LoginForm::GetQrcodeLoginId);
    connect(qrcode_retry_timer_, &QTimer::timeout, this, &LoginForm::GetQrcodeLoginId);
    connect(phone_code_.timer, &QTimer::timeout, this, &LoginForm::UpdateVerifyPhoneCodeTimer);
    connect(email_code_.timer, &QTimer::timeout, this, &LoginForm::UpdateVerifyEmailCodeTimer);
    connect(reset_code_.timer, &QTimer::timeout, this, &LoginForm::UpdateResetCodeTimer);
    // deleteLater and not a direct delete, so that a slot of this window still on the stack can
    // return first.
    connect(SignalForwarder::instance(), &SignalForwarder::LogoutFinished, this, &QObject::deleteLater);
}

LoginForm::~LoginForm() = default;

void LoginForm::AddCard(QWidget* card)
{
    // A hidden card takes no room in the stack, so the order in which the
    // cards are made does not matter.
    page_stack_layout_->addWidget(card);
    // A widget made now joins the end of the window's tab order: the download
    // button goes back behind the card, where it was when every card was made
    // with the window.
    QWidget* last = previousInFocusChain();
    // The focus chain is a ring, so walking back from the window starts at its last widget.
    // Widgets that take no focus are skipped, and coming round to the window itself ends the
    // search.
    while (last != this && last->focusPolicy() == Qt::NoFocus) {
        last = last->previousInFocusChain();
    }
    // When the download button is already the last stop there is nothing to move.
    if (last != this && last != download_button_) {
        setTabOrder(last, download_button_);
    }
}

void LoginForm::BuildLoginCard()
{
    center_container_ = new QWidget(this);
    center_container_->setObjectName(QStringLiteral("center_container"));
    center_container_->setFixedSize(572, 597);
    center_container_->setStyleSheet(
        QStringLiteral("#center_container{background: white;border-radius: 8px;}"));

    logo_label_ = MakeImage(center_container_, kImgLogo, QSize(96, 96));
    logo_label_->setObjectName(QStringLiteral("logo_label_"));
    logo_label_->move(238, 24);

    title_label_ = MakeLabel(center_container_, kTextProductName, TextStyle(22, QStringLiteral("#333333")),
                             QSize(572 - 48, 29));
    title_label_->setObjectName(QStringLiteral("title_label_"));
    title_label_->setAlignment(Qt::AlignCenter);
    // 24 pixels from the left with a width of 572 - 48 = 524 leaves 24 on the right too, so an
    // organisation's name set later is still centred on the card.
    title_label_->move(24, 128);

    tip_label_ = MakeImage(center_container_, kImgAccountLoginTip, QSize(124, 36));
    tip_label_->setObjectName(QStringLiteral("tip_label_"));
    tip_label_->move(360, 16);

    switch_button_ = MakeButton(center_container_, QStringLiteral("switch_button_"), QString(),
                                QStringLiteral("border: 0px;"), QSize(88, 88));
    // Unchecked means the QR-code page and checked the account page. SwitchLoginMethod() and
    // ShowLoginCard() both read the page from this state.
    switch_button_->setCheckable(true);
    QIcon switch_icon;
    switch_icon.addPixmap(QPixmap(kImgQrcodeLogin), QIcon::Normal, QIcon::Off);
    switch_icon.addPixmap(QPixmap(kImgAccountLogin), QIcon::Normal, QIcon::On);
    switch_button_->setIcon(switch_icon);
    switch_button_->setIconSize(switch_button_->size());
    switch_button_->move(476, 8);
    // clicked arrives after the state has flipped, so the slot sees the page being switched to.
    // Calling setChecked() from code would not run it.
    connect(switch_button_, &QPushButton::clicked, this, &LoginForm::SwitchLoginMethod);

    qrcode_page_ = BuildQrcodePage();
    qrcode_page_->move(0, 157);
    account_page_ = BuildAccountPage();
    account_page_->move(0, 157);
    // The hidden account page, the unchecked button and the initial qrcode_mode_ of true describe
    // the same page and have to change together.
    account_page_->hide();

    // Made after the pages on purpose: the account page reaches down to 157 + 419 = 576 and so
    // covers this row at 528 to 549. The later sibling lies on top and gets the clicks on the
    // register button.
    auto* prompt_row = new QWidget(center_container_);
    prompt_row->setFixedSize(572, 21);
    prompt_row->move(0, 528);
    auto* prompt_layout = new QHBoxLayout(prompt_row);
    prompt_layout->setContentsMargins(0, 0, 0, 0);
    prompt_layout->setSpacing(0);
    prompt_layout->addStretch();
    prompt_layout->addWidget(
        MakeLabel(prompt_row, QStringLiteral("没有Velora账号？"), TextStyle(16, QStringLiteral("#333333"))));
    prompt_layout->addSpacing(8);
    register_button_ = MakeButton(prompt_row, QStringLiteral("register_button_"), QStringLiteral("注册"),
                                  LinkStyle(16), QSize(37, 21));
    prompt_layout->addWidget(register_button_);
    prompt_layout->addStretch();
    connect(register_button_, &QPushButton::clicked, this, &LoginForm::OnSwitchButtonClicked);
}

void LoginForm::ShowLastOrganization()
{
    QSettings settings;
    if (!settings.childGroups().contains(QStringLiteral("userinfo"))) {
        return;
    }
    settings.beginGroup(QStringLiteral("userinfo"));
    // value<T>() takes a stored record as it is, converts another value when
    // the meta-type system can, and gives a default record otherwise.
    const VLOrganization organization =
        settings.value(QStringLiteral("organization")).value<VLOrganization>();
    // An id of 0 counts as no organisation, and the product's own name and logo stay.
    if (organization.id == 0) {
        return;
    }
    if (!organization.name.isEmpty()) {
        title_label_->setText(organization.name);
    }
    if (!organization.portrait_qc.isEmpty()) {
        // Like the window's first request, after it has mapped.
        QMetaObject::invokeMethod(
            this,
            [this, address = organization.portrait_qc] {
                // The address is captured by value because the record is a local that is gone when
                // the queued call runs. With the window as context, the call is dropped if the
                // window goes first.
                ImageLoader::instance()->LoadRoundedImage(logo_label_, address, 8, logo_label_->size());
            },
            Qt::QueuedConnection);
    }
}

// The tip names the page that the button would lead to, not the one on show.
void LoginForm::SwitchLoginMethod()
{
    if (switch_button_->isChecked()) {
        qrcode_page_->hide();
        account_page_->show();
        qrcode_mode_ = false;
        tip_label_->setPixmap(QPixmap(kImgQrcodeLoginTip));
        // Only the timers stop; requests already sent still bring their replies, which is why
        // shared replies carry their own road.
        StopQrcodeTimers();
    } else {
        qrcode_page_->show();
        account_page_->hide();
        qrcode_mode_ = true;
        tip_label_->setPixmap(QPixmap(kImgAccountLoginTip));
        // Asks for a new code at once, as the timers were stopped when the page was left.
        GetQrcodeLoginId();
    }
}

// Works in any state, since stopping an idle timer does nothing.
void LoginForm::StopQrcodeTimers()
{
    qrcode_poll_timer_->stop();
    qrcode_renewal_timer_->stop();
    // The next code on this page starts a new rhythm, retries included.
    qrcode_retry_timer_->stop();
    ResetQrcodeRetry();
}

void LoginForm::ShowLoginCard()
{
    // Opening the registration forced the mode to false, so it is worked out again from the
    // button, which kept its state: unchecked gives true.
    qrcode_mode_ = !switch_button_->isChecked();
    center_container_->show();
    // Asked first because using the arrow on a card not yet made would build it just to hide it.
    if (register_widget_.made()) {
        register_widget_->hide();
    }
    // The QR timers were stopped when registration opened: a code confirmed
    // meanwhile would have finished on the account road. Back on the QR-code
    // page the code starts afresh.
    if (qrcode_mode_) {
        GetQrcodeLoginId();
    }
}

void LoginForm::OnSwitchButtonClicked()
{
    qCDebug(lcLogin) << "LoginForm::OnSwitchButtonClicked";
    // One slot serves both directions: the register button opens the registration, and any other
    // sender, or none, leaves it.
    if (sender() == register_button_) {
        center_container_->hide();
        // The first use of the arrow makes the card.
        register_widget_->show();
        qrcode_mode_ = false;
        StopQrcodeTimers();
        return;
    }
    // The order of the two tests matters: set_password_widget_ is null until the card is made.
    // isHidden() asks whether the step itself was hidden, so leaving from the phone or e-mail form
    // needs no question.
    if (!register_widget_.made() || set_password_widget_->isHidden()) {
        ShowLoginCard();
        ResetRegisterPages();
        institution_.clear();
        return;
    }
    // A login that ends while the question is open closes the window.
    if (!MessageBoxForm::Ask(QStringLiteral("是否放弃注册？"), {this})) {
        return;
    }
    // Puts the card back to its first step and drops the typed passwords, so the next visit does
    // not open on the password step.
    register_forms_widget_->show();
    set_password_widget_->hide();
    first_password_line_edit_->clear();
    second_password_line_edit_->clear();
    institution_.clear();
    ShowLoginCard();
}

void LoginForm::OnAppProtocolButtonClicked()
{
    QDesktopServices::openUrl(QUrl(UserAgreementUrl()));
}

void LoginForm::OnDownloadAppButtonClicked()
{
    QDesktopServices::openUrl(QUrl(AppDownloadPageUrl()));
}

void LoginForm::paintEvent(QPaintEvent*)
{
    // A QWidget subclass does not draw its style sheet background by itself; without this the
    // image set in the constructor would not show.
    PaintStyledBackground(this);
}
