/*
 * Checks the login window from outside: the tests click and type into child widgets found by
 * object name, then read widget state, timers and the requests the demo platform has recorded. One
 * platform serves the whole class, while init wipes windows, settings and recorded requests in
 * between, so no test may rely on what another left behind. Web links end in opened_urls_ through
 * a URL handler. Answers from the platform arrive through the event loop, so their effects are
 * waited for, whereas a card switch is checked right after the click.
 */
#include "LoginWindowTest.h"

#include "LoginTestSupport.h"
#include "app/WindowSwitching.h"
#include "common/ServerSettings.h"
#include "common/SignalForwarder.h"
#include "common/constants/AppSettings.h"
#include "common/constants/ResourcePaths.h"
#include "login/LoginForm.h"
#include "model/VLOrganization.h"
#include "widgets/WidgetAccessHelper.h"
#include "widgets/image/ImageLoader.h"

#include <QApplication>
#include <QBuffer>
#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QTimer>

using namespace logintest;
using namespace vltest;

namespace {

// Encodes a plain square in memory, so that one pixel of the shown portrait is enough to recognise
// it.
QByteArray Png(const QColor& colour)
{
    QImage image(96, 96, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// QImage equality also compares the pixel format, so both sides go through ARGB32 first; otherwise
// equal pictures loaded in different ways could count as different.
bool SameImage(const QPixmap& pixmap, const QString& path)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32) ==
           QPixmap(path).toImage().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

void LoginWindowTest::initTestCase()
{
    PrepareApplication();
    platform_ = vltest::StartDemoClientPlatform();
    QVERIFY(platform_);
    // The slot is found by its name at run time, so renaming OnUrlOpened without changing this
    // string still compiles but loses the links.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "OnUrlOpened");
}

// The handler goes first because it points to this object. The platform goes last, since
// ResetClient still works on it.
void LoginWindowTest::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ResetClient(platform_.get());
    platform_.reset();
}

// Qt Test calls this before each test function and each data row, so request counts start from
// nothing and opened_urls_ holds only the links of the current test.
void LoginWindowTest::init()
{
    ResetClient(platform_.get());
    opened_urls_.clear();
}

// Pins the state a user meets first. The countdown timers already exist here, although the
// register and reset cards do not.
void LoginWindowTest::NewWindowOpensOnTheQrcodePage()
{
    LoginForm* form = OpenLoginWindow();
    QVERIFY(form);
    QCOMPARE(WidgetAccessHelper::instance()->GetLoginForm(), form);
    QVERIFY(form->isMaximized());
    QCOMPARE(form->minimumSize(), QSize(1295, 728));
    QVERIFY(form->testAttribute(Qt::WA_DeleteOnClose));

    QVERIFY(Child<QWidget>(form, "center_container")->isVisible());
    // The other cards are made when first shown.
    for (const char* card : {"register_widget_", "forget_password_widget_", "reset_success_widget_"}) {
        QVERIFY2(!form->findChild<QWidget*>(QLatin1String(card)), card);
    }
    QVERIFY(Child<QWidget>(form, "qrcode_page_")->isVisible());
    QVERIFY(Child<QWidget>(form, "account_page_")->isHidden());
    QVERIFY(!Child<QPushButton>(form, "switch_button_")->isChecked());
    QVERIFY(SameImage(Child<QLabel>(form, "tip_label_")->pixmap(), kImgAccountLoginTip));
    QVERIFY(!Child<QLabel>(form, "qrcode_label_")->pixmap().isNull());
    QCOMPARE(Child<QLabel>(form, "title_label_")->text(), QStringLiteral("Velora交流中心"));
    QVERIFY(SameImage(Child<QLabel>(form, "logo_label_")->pixmap(), kImgLogo));

    // The real rhythm of the road; tests elsewhere shorten these.
    QCOMPARE(Timer(form, "qrcode_renewal_timer_")->interval(), 60000);
    QCOMPARE(Timer(form, "qrcode_poll_timer_")->interval(), 1000);
    for (const char* countdown : {"phone_code_timer_", "email_code_timer_", "reset_code_timer_"}) {
        QCOMPARE(Timer(form, countdown)->interval(), 1000);
        QVERIFY(!Timer(form, countdown)->isActive());
    }
    QVERIFY(Timer(form, "qrcode_renewal_timer_")->isActive());
    QVERIFY(Timer(form, "qrcode_poll_timer_")->isActive());
}

// Title and picture fall back separately: a missing name brings the product title and a missing
// portrait the product logo. Id 0 counts as no organisation, so that row expects both defaults
// although its name and portrait are filled in.
void LoginWindowTest::SavedOrganizationInTheHeader_data()
{
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("portrait");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("product_logo");

    QTest::newRow("no saved session") << false << 0 << QString() << false << "Velora交流中心" << true;
    QTest::newRow("organisation id 0") << true << 0 << "无编号机构" << true << "Velora交流中心" << true;
    QTest::newRow("name and portrait")
        << true << 201 << "青禾教育研究院" << true << "青禾教育研究院" << false;
    QTest::newRow("portrait without name") << true << 202 << QString() << true << "Velora交流中心" << false;
    QTest::newRow("name without portrait")
        << true << 203 << "星河实验学校" << false << "星河实验学校" << true;
}

void LoginWindowTest::SavedOrganizationInTheHeader()
{
    QFETCH(bool, saved);
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(bool, portrait);
    QFETCH(QString, title);
    QFETCH(bool, product_logo);

    // The organisation must be in the settings before the window opens, because the header is
    // filled from there. Storing it as a QVariant relies on the meta types set up by
    // PrepareApplication.
    if (saved) {
        platform_->PutFile(QStringLiteral("org-portrait.png"), Png(QColor(200, 30, 30)),
                           QStringLiteral("image/png"));
        VLOrganization organization;
        organization.id = id;
        organization.name = name;
        if (portrait) {
            organization.portrait_qc = platform_->FileUrl(QStringLiteral("org-portrait.png"));
        }
        QSettings().setValue(QStringLiteral("userinfo/organization"), QVariant::fromValue(organization));
    }

    LoginForm* form = OpenLoginWindow();
    QVERIFY(form);
    auto* logo = Child<QLabel>(form, "logo_label_");
    QCOMPARE(Child<QLabel>(form, "title_label_")->text(), title);
    if (product_logo) {
        // Nothing else can arrive: no image was asked for.
        QCOMPARE(ImageLoader::instance()->PendingRequestCount(), 0);
        QVERIFY(SameImage(logo->pixmap(), kImgLogo));
    } else {
        // The portrait is fetched from the platform, so the label may at first still show the
        // product logo; the wait ends at the first picture that differs.
        QTRY_VERIFY_WITH_TIMEOUT(!SameImage(logo->pixmap(), kImgLogo), 20000);
        const QImage shown = logo->pixmap().toImage();
        QCOMPARE(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)), QColor(200, 30, 30));
    }
}

// Goes to the account page and back. Leaving the QR-code page stops renewal and polling at the
// click itself, while coming back needs a reply from the platform first, so the first half checks
// directly and the second half waits.
void LoginWindowTest::SwitchButtonTogglesTheLoginPages()
{
    LoginForm* form = OpenLoginWindow();
    QVERIFY(form);
    auto* switch_button = Child<QPushButton>(form, "switch_button_");
    QTimer* renewal = Timer(form, "qrcode_renewal_timer_");
    QTimer* poll = Timer(form, "qrcode_poll_timer_");
    // Opening the window has already fetched a code. Counting before the clicks makes the later
    // wait ask for one more, so from 1 it waits for 2.
    const int qrcode_requests = RequestCount(platform_.get(), QStringLiteral("/kqqrcode-login/"));

    QTest::mouseClick(switch_button, Qt::LeftButton);
    QVERIFY(switch_button->isChecked());
    QVERIFY(Child<QWidget>(form, "account_page_")->isVisible());
    QVERIFY(Child<QWidget>(form, "qrcode_page_")->isHidden());
    QVERIFY(SameImage(Child<QLabel>(form, "tip_label_")->pixmap(), kImgQrcodeLoginTip));
    QVERIFY(!renewal->isActive());
    QVERIFY(!poll->isActive());

    QTest::mouseClick(switch_button, Qt::LeftButton);
    QVERIFY(!switch_button->isChecked());
    QVERIFY(Child<QWidget>(form, "qrcode_page_")->isVisible());
    QVERIFY(Child<QWidget>(form, "account_page_")->isHidden());
    QVERIFY(SameImage(Child<QLabel>(form, "tip_label_")->pixmap(), kImgAccountLoginTip));
    // A new code, and with it the timers again.
    QVERIFY(Child<QLabel>(form, "qrcode_logo_label_")->isHidden());
    QVERIFY(WaitForRequests(platform_.get(), QStringLiteral("/kqqrcode-login/"), qrcode_requests + 1));
    QTRY_VERIFY(renewal->isActive() && poll->isActive());
    QVERIFY(Child<QLabel>(form, "qrcode_logo_label_")->isVisible());
}

// The return button leads back to the account page and only hides the card. The pointer to the
// account field is kept over the round trip, so the test also depends on the card being the same
// widget when it opens again.
void LoginWindowTest::ForgottenPasswordCardKeepsItsFields()
{
    LoginForm* form = OpenLoginWindow();
    QVERIFY(form);
    QTest::mouseClick(Child<QPushButton>(form, "switch_button_"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(form, "forget_password_button_"), Qt::LeftButton);
    QVERIFY(Child<QWidget>(form, "center_container")->isHidden());
    QVERIFY(Child<QWidget>(form, "forget_password_widget_")->isVisible());
    auto* reset_account = Child<QLineEdit>(form, "reset_account_line_edit_");
    Type(reset_account, QStringLiteral("13800138001"));

    QTest::mouseClick(Child<QPushButton>(form, "reset_return_button_"), Qt::LeftButton);
    QVERIFY(Child<QWidget>(form, "forget_password_widget_")->isHidden());
    QVERIFY(Child<QWidget>(form, "center_container")->isVisible());
    QVERIFY(Child<QWidget>(form, "account_page_")->isVisible());

    QTest::mouseClick(Child<QPushButton>(form, "forget_password_button_"), Qt::LeftButton);
    QCOMPARE(reset_account->text(), QStringLiteral("13800138001"));
}

// The counterpart to the forgotten-password card: leaving registration clears what was typed, and
// an institution name is entered here to show it. The card opens on the phone form, and the e-mail
// form replaces it rather than joining it.
void LoginWindowTest::RegistrationCardAndBack()
{
    LoginForm* form = OpenLoginWindow();
    QVERIFY(form);
    QTimer* poll = Timer(form, "qrcode_poll_timer_");
    QTest::mouseClick(Child<QPushButton>(form, "register_button_"), Qt::LeftButton);
    QVERIFY(Child<QWidget>(form, "center_container")->isHidden());
    QVERIFY(Child<QWidget>(form, "register_widget_")->isVisible());
    QVERIFY(Child<QWidget>(form, "phone_form_widget_")->isVisible());
    QVERIFY(Child<QWidget>(form, "email_form_widget_")->isHidden());
    QVERIFY(Child<QWidget>(form, "set_password_widget_")->isHidden());
    // No QR-code login can complete while the user registers.
    QVERIFY(!poll->isActive());

    QTest::mouseClick(Child<QPushButton>(form, "switch_email_button_"), Qt::LeftButton);
    QVERIFY(Child<QWidget>(form, "email_form_widget_")->isVisible());
    QVERIFY(Child<QWidget>(form, "phone_form_widget_")->isHidden());
    Type(Child<QLineEdit>(form, "institution_line_edit_"), QStringLiteral("青禾教育研究院"));

    const int qrcode_requests = RequestCount(platform_.get(), QStringLiteral("/kqqrcode-login/"));
    QTest::mouseClick(Child<QPushButton>(form, "login_switch_button_"), Qt::LeftButton);
    QVERIFY(Child<QWidget>(form, "register_widget_")->isHidden());
    QVERIFY(Child<QWidget>(form, "center_container")->isVisible());
    QVERIFY(Child<QLineEdit>(form, "institution_line_edit_")->text().isEmpty());
    // Back on the QR-code page the code starts afresh.
    QVERIFY(WaitForRequests(platform_.get(), QStringLiteral("/kqqrcode-login/"), qrcode_requests + 1));
    QTRY_VERIFY(poll->isActive());
    QVERIFY(ShownTexts(0).isEmpty());
}

// Follows the building of the cards along the clicks. The lookup by name gives null until a card
// exists, and typing into a fresh card must enable its code button, which shows that a card built
// late is wired up too.
void LoginWindowTest::CardsAreMadeWhenFirstShown()
{
    LoginForm* form = OpenLoginWindow();
    QVERIFY(form);
    const auto made = [form](const char* card) { return form->findChild<QWidget*>(QLatin1String(card)); };
    // Each card is made by the click that first shows it.
    QVERIFY(!made("register_widget_"));

    QTest::mouseClick(Child<QPushButton>(form, "register_button_"), Qt::LeftButton);
    QVERIFY(made("register_widget_")->isVisible());
    QVERIFY(!made("forget_password_widget_"));
    Type(Child<QLineEdit>(form, "phone_line_edit_"), QStringLiteral("13900001111"));
    QVERIFY(Child<QPushButton>(form, "phone_code_button_")->isEnabled());
    // Leaving the card from the keyboard: the focus goes on past the card in
    // the tab order, to the download button and not back to the login card.
    form->activateWindow();
    // QApplication::focusWidget() is null while no window of the application is active, so the
    // activation has to be complete before the focus is moved.
    QVERIFY(QTest::qWaitForWindowActive(form));
    auto* login_switch = Child<QPushButton>(form, "login_switch_button_");
    login_switch->setFocus();
    // Space presses the focused button, so the card is hidden while one of its own children holds
    // the focus and Qt must find another widget for it.
    QTest::keyClick(login_switch, Qt::Key_Space);
    QVERIFY(made("register_widget_")->isHidden());
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("download_button_"));

    QTest::mouseClick(Child<QPushButton>(form, "switch_button_"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(form, "forget_password_button_"), Qt::LeftButton);
    QVERIFY(made("forget_password_widget_")->isVisible());
    QVERIFY(!made("reset_success_widget_"));
    Type(Child<QLineEdit>(form, "reset_account_line_edit_"), QStringLiteral("13800138001"));
    QVERIFY(Child<QPushButton>(form, "reset_code_button_")->isEnabled());
}

// QDesktopServices calls the handler within openUrl, so the list is complete without a wait.
// Comparing the whole list also proves the order and that showing the registration card in between
// opened no page.
void LoginWindowTest::LinksOpenTheWebPages()
{
    LoginForm* form = OpenLoginWindow();
    QVERIFY(form);
    QTest::mouseClick(Child<QPushButton>(form, "download_button_"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(form, "register_button_"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(form, "protocol_button_"), Qt::LeftButton);
    QCOMPARE(opened_urls_, (QList<QUrl>{QUrl(AppDownloadPageUrl()), QUrl(UserAgreementUrl())}));
}

// QPointer turns null when its window is destroyed, which is how the test sees the deletion
// without touching freed memory. The deletion may need the event loop after the signal, hence the
// wait.
void LoginWindowTest::LogoutDeletesEveryExistingWindow()
{
    QPointer<LoginForm> first = OpenLoginWindow();
    QPointer<LoginForm> second = OpenLoginForm();
    QVERIFY(first && second);
    QPointer<LoginForm> created_after;
    // Log-out opens a new window in answer to the same signal: it must stay.
    auto connection = connect(SignalForwarder::instance(), &SignalForwarder::LogoutFinished, this,
                              [&]() { created_after = OpenLoginForm(); });
    emit SignalForwarder::instance()->LogoutFinished();
    // The lambda writes to a local variable, so the connection must end before this function
    // returns.
    disconnect(connection);
    QTRY_VERIFY(!first && !second);
    QVERIFY(created_after);
    // LoginForms leaves out windows that are being deleted, so exactly the new one remains.
    QCOMPARE(LoginForms(), QList<LoginForm*>{created_after.data()});
}

// Walks one window through its cards in an order that matters: text typed into the reset card
// early on is still there at the end and is completed for the reset-done picture.
void LoginWindowTest::ScreenshotsOfEveryCard()
{
    LoginForm* form = OpenLoginWindow();
    QVERIFY(form);
    // Without a window manager nothing maximises: take the screen's size.
    form->setGeometry(form->screen()->availableGeometry());
    QVERIFY(!SaveScreenshot(form, QStringLiteral("qrcode_card")).isEmpty());

    QTest::mouseClick(Child<QPushButton>(form, "switch_button_"), Qt::LeftButton);
    Type(Child<QLineEdit>(form, "account_line_edit_"), QStringLiteral("13800138000"));
    Type(Child<QLineEdit>(form, "password_line_edit_"), QStringLiteral("demo123456"));
    QVERIFY(!SaveScreenshot(form, QStringLiteral("account_card")).isEmpty());

    QTest::mouseClick(Child<QPushButton>(form, "forget_password_button_"), Qt::LeftButton);
    Type(Child<QLineEdit>(form, "reset_account_line_edit_"), QStringLiteral("13800138001"));
    Type(Child<QLineEdit>(form, "reset_password_line_edit_"), QStringLiteral("abc12345"));
    // One character short of abc12345, so the confirm click stops at the mismatch mark and the
    // picture shows it.
    Type(Child<QLineEdit>(form, "reset_confirm_line_edit_"), QStringLiteral("abc1234"));
    Type(Child<QLineEdit>(form, "reset_code_line_edit_"), QStringLiteral("123456"));
    QTest::mouseClick(Child<QPushButton>(form, "reset_confirm_button_"), Qt::LeftButton);
    QVERIFY(Child<QLabel>(form, "reset_password_error_label_")->isVisible());
    QVERIFY(!SaveScreenshot(form, QStringLiteral("reset_card")).isEmpty());
    QTest::mouseClick(Child<QPushButton>(form, "reset_return_button_"), Qt::LeftButton);

    QTest::mouseClick(Child<QPushButton>(form, "switch_button_"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(form, "register_button_"), Qt::LeftButton);
    Type(Child<QLineEdit>(form, "phone_line_edit_"), QStringLiteral("13900001111"));
    QVERIFY(!SaveScreenshot(form, QStringLiteral("register_phone_card")).isEmpty());

    QTest::mouseClick(Child<QPushButton>(form, "switch_email_button_"), Qt::LeftButton);
    Type(Child<QLineEdit>(form, "email_line_edit_"), QStringLiteral("new.user@velora.test"));
    QVERIFY(!SaveScreenshot(form, QStringLiteral("register_email_card")).isEmpty());

    // The password step is reached by swapping the two widgets by hand instead of sending a code.
    // The swap is undone afterwards so that the card is left in its usual state.
    Child<QWidget>(form, "register_forms_widget_")->hide();
    Child<QWidget>(form, "set_password_widget_")->show();
    Type(Child<QLineEdit>(form, "first_password_line_edit_"), QStringLiteral("secret1"));
    QVERIFY(!SaveScreenshot(form, QStringLiteral("register_password_card")).isEmpty());
    Child<QWidget>(form, "set_password_widget_")->hide();
    Child<QWidget>(form, "register_forms_widget_")->show();

    // The reset-done card as a reset shows it, with the reset card's fields
    // made to agree.
    QTest::mouseClick(Child<QPushButton>(form, "login_switch_button_"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(form, "switch_button_"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(form, "forget_password_button_"), Qt::LeftButton);
    // Added to the kept abc1234, this makes abc12345, equal to the first password. The code 123456
    // is also still in its field, so the confirm click now runs the whole reset.
    Type(Child<QLineEdit>(form, "reset_confirm_line_edit_"), QStringLiteral("5"));
    QTest::mouseClick(Child<QPushButton>(form, "reset_confirm_button_"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(Shown(form, "reset_success_widget_"), 20000);
    QVERIFY(!SaveScreenshot(form, QStringLiteral("reset_success_card")).isEmpty());
}
