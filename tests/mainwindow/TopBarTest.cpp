#include "TopBarTest.h"

#include "ClientPlatform.h"
#include "LogCapture.h"
#include "MainWindowTestSupport.h"
#include "WidgetHelpers.h"
#include "common/SignalForwarder.h"
#include "common/constants/AppConstants.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/MainFormTopWidget.h"
#include "mainwindow/MainMenuFrom.h"
#include "realtime/VLSocketClient.h"
#include "realtime/store/DatabaseManager.h"
#include "session/CurrentUserInfo.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/SearchBar.h"
#include "widgets/WidgetAccessHelper.h"

#include <QCursor>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

using namespace vltest;

namespace {

// Receives the URLs the program asks the desktop to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void Open(const QUrl& url) { urls.append(url); }
};

// Records the hub signals that leave an overlay or a mode, by name.
class LeaveRecorder : public QObject {
public:
    LeaveRecorder()
    {
        SignalForwarder* hub = SignalForwarder::instance();
        const auto record = [this](const char* name) {
            return [this, name]() { names << QLatin1String(name); };
        };
        connect(hub, &SignalForwarder::HideMessageDetailForm, this, record("HideMessageDetailForm"));
        connect(hub, &SignalForwarder::HideGroupSearchResultListForm, this,
                record("HideGroupSearchResultListForm"));
        connect(hub, &SignalForwarder::HideCheckOrgInfoForm, this, record("HideCheckOrgInfoForm"));
        connect(hub, &SignalForwarder::HideCreateGroupForm, this, record("HideCreateGroupForm"));
        connect(hub, &SignalForwarder::HideImportMemberForm, this, record("HideImportMemberForm"));
        connect(hub, &SignalForwarder::QuitSearchActivityMode, this, record("QuitSearchActivityMode"));
    }
    QStringList names;
};

QSettings AppSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName, kApplicationName);
}

QStringList UserInfoKeys()
{
    QSettings settings = AppSettings();
    settings.beginGroup(QStringLiteral("userinfo"));
    QStringList keys = settings.childKeys();
    keys.sort();
    return keys;
}

}  // namespace

void TopBarTest::initTestCase()
{
    mwtest::StartClientServices();
    platform_ = vltest::StartClientPlatform();
    QVERIFY(platform_);
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

void TopBarTest::init()
{
    MessageBoxForm::ResetSeam();
    platform_->Reset();
    mwtest::SaveSession(mwtest::Memberships({7, 8}));
    mwtest::SetListReplies(platform_.get(), mwtest::Memberships({7, 8}),
                           QJsonArray{mwtest::Favo(101, 71, 7), mwtest::Favo(102, 72, 7)});
}

void TopBarTest::cleanup()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

void TopBarTest::NoticeBadge_data()
{
    QTest::addColumn<QString>("events");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("text");
    // "c<n>": the store counted n unread notices; "+<n>": the notice list
    // added n; "o": the notice list opened.
    QTest::newRow("none") << QStringLiteral("c0") << false << QString();
    QTest::newRow("largest number") << QStringLiteral("c99") << true << QStringLiteral("99");
    QTest::newRow("dotted from 100") << QStringLiteral("c100") << true
                                     << QString::fromUtf8("\u00B7\u00B7\u00B7");
    QTest::newRow("added up") << QStringLiteral("c98 +1 +1") << true
                              << QString::fromUtf8("\u00B7\u00B7\u00B7");
    QTest::newRow("opening zeroes") << QStringLiteral("c5 o") << false << QString();
    QTest::newRow("counts again from zero") << QStringLiteral("c5 o +2") << true << QStringLiteral("2");
}

void TopBarTest::NoticeBadge()
{
    QFETCH(QString, events);
    QFETCH(bool, shown);
    QFETCH(QString, text);
    MainFormTopWidget bar;
    bar.show();
    mwtest::WaitForStore();
    for (const QString& event : events.split(QLatin1Char(' '))) {
        const int number = event.mid(1).toInt();
        if (event.startsWith(QLatin1Char('c'))) {
            emit DatabaseManager::instance()->CountUnreadNoticeMessageSucceedSignal(number);
        } else if (event.startsWith(QLatin1Char('+'))) {
            emit SignalForwarder::instance()->IncreaseUnreadMessageCount(number);
        } else {
            emit SignalForwarder::instance()->MessageFormStateChanged(true);
        }
    }
    QLabel* badge = Child<QLabel>(&bar, "unread_badge_label_");
    QCOMPARE(badge->isVisible(), shown);
    if (shown) {
        QCOMPARE(badge->text(), text);
    }
}

void TopBarTest::BackButton_data()
{
    // Steps: A activity search results, S circle search list, D notice
    // detail, O organisation information, C create circle, I member import,
    // R report begins, E report ends, B back button clicked.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("visible_after_backs");
    QTest::addColumn<bool>("visible_at_end");
    QTest::newRow("circle search over activity search")
        << QStringLiteral("ASBB")
        << QStringList(
               {QStringLiteral("HideGroupSearchResultListForm"), QStringLiteral("QuitSearchActivityMode")})
        << QStringLiteral("10") << false;
    QTest::newRow("notice detail first")
        << QStringLiteral("ODB") << QStringList({QStringLiteral("HideMessageDetailForm")})
        << QStringLiteral("0") << false;
    QTest::newRow("create circle") << QStringLiteral("CB")
                                   << QStringList({QStringLiteral("HideCreateGroupForm")})
                                   << QStringLiteral("0") << false;
    QTest::newRow("member import over activity search")
        << QStringLiteral("AIBB")
        << QStringList({QStringLiteral("HideImportMemberForm"), QStringLiteral("QuitSearchActivityMode")})
        << QStringLiteral("10") << false;
    QTest::newRow("no back during a report") << QStringLiteral("RC") << QStringList() << QString() << false;
    QTest::newRow("after the report, only in activity search")
        << QStringLiteral("RCE") << QStringList() << QString() << false;
    QTest::newRow("activity search survives a report")
        << QStringLiteral("ARE") << QStringList() << QString() << true;
}

void TopBarTest::BackButton()
{
    QFETCH(QString, steps);
    QFETCH(QStringList, left);
    QFETCH(QString, visible_after_backs);
    QFETCH(bool, visible_at_end);
    MainFormTopWidget bar;
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    auto* back = Child<QPushButton>(&bar, "return_push_button_");
    LeaveRecorder recorder;
    SignalForwarder* hub = SignalForwarder::instance();
    QString visibility;
    for (const QChar step : steps) {
        switch (step.toLatin1()) {
            case 'A':
                emit hub->ShowActivitySearchResults(QStringLiteral("教研"));
                break;
            case 'S':
                emit hub->ShowGroupSearchResultListForm({}, QStringLiteral("教研"));
                break;
            case 'D':
                emit hub->ShowMessageDetailForm({}, VLNoticeMessage());
                break;
            case 'O':
                emit hub->ShowCheckOrgInfoForm(VLOrganization());
                break;
            case 'C':
                emit hub->ShowCreateGroupForm();
                break;
            case 'I':
                emit hub->ShowImportMemberForm(VLOrganization());
                break;
            case 'R':
                emit hub->ReportBegin(VLReport(), VLFavoGroup());
                break;
            case 'E':
                emit hub->ReportEnd();
                break;
            case 'B':
                QVERIFY(back->isVisible());
                QTest::mouseClick(back, Qt::LeftButton);
                visibility += back->isVisible() ? QLatin1Char('1') : QLatin1Char('0');
                break;
        }
    }
    QCOMPARE(recorder.names, left);
    QCOMPARE(visibility, visible_after_backs);
    QCOMPARE(back->isVisible(), visible_at_end);
}

void TopBarTest::SearchSignals()
{
    MainFormTopWidget bar;
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    auto* search = bar.findChild<SearchBar*>();
    QCOMPARE(search->line_edit()->placeholderText(), QStringLiteral("搜索圈和动态"));
    QSignalSpy searched(SignalForwarder::instance(), &SignalForwarder::Search);
    QSignalSpy cancelled(SignalForwarder::instance(), &SignalForwarder::CancelSearch);

    // Focus leaving an empty bar says nothing.
    bar.OnSearchBarFocusStateChanged(false);
    QCOMPARE(cancelled.count(), 0);

    search->line_edit()->setText(QStringLiteral("教研"));
    QCOMPARE(searched.count(), 1);
    QCOMPARE(searched.at(0).at(0).toString(), QStringLiteral("教研"));
    QCOMPARE(searched.at(0).at(1).toBool(), true);  // the back button is hidden
    bar.OnSearchBarFocusStateChanged(true);
    QCOMPARE(searched.count(), 2);
    bar.OnSearchBarFocusStateChanged(false);
    QCOMPARE(cancelled.count(), 1);

    emit SignalForwarder::instance()->ShowActivitySearchResults(QStringLiteral("教研"));
    search->line_edit()->setText(QStringLiteral("教研室"));
    QCOMPARE(searched.last().at(1).toBool(), false);
}

void TopBarTest::ReportAndWebModesHideTheCentre()
{
    MainFormTopWidget bar;
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    const QStringList centre = {QStringLiteral("SearchBar"), QStringLiteral("refresh_push_button_"),
                                QStringLiteral("message_push_button_"),
                                QStringLiteral("drop_down_push_button_")};
    const auto visible = [&bar](const QStringList& names) {
        QStringList shown;
        for (const QString& name : names) {
            if (bar.findChild<QWidget*>(name)->isVisible()) {
                shown << name;
            }
        }
        return shown;
    };
    SignalForwarder* hub = SignalForwarder::instance();
    emit hub->PrepostReportBegin(VLReport(), VLFavoGroup());
    QCOMPARE(visible(centre), QStringList());
    emit hub->ReportEnd();
    QCOMPARE(visible(centre), centre);

    QSignalSpy quit_web(hub, &SignalForwarder::QuitWebBrowserMode);
    emit hub->OpenWebLink();
    auto* home = Child<QPushButton>(&bar, "home_push_button_");
    QVERIFY(home->isVisible());
    QCOMPARE(visible({QStringLiteral("SearchBar"), QStringLiteral("refresh_push_button_"),
                      QStringLiteral("return_push_button_")}),
             QStringList());
    // While the centre is away, an overlay does not bring the back button.
    emit hub->ShowCreateGroupForm();
    QVERIFY(!Child<QPushButton>(&bar, "return_push_button_")->isVisible());
    QTest::mouseClick(home, Qt::LeftButton);
    QVERIFY(!home->isVisible());
    QCOMPARE(quit_web.count(), 1);
    QCOMPARE(visible({QStringLiteral("SearchBar"), QStringLiteral("refresh_push_button_")}),
             QStringList({QStringLiteral("SearchBar"), QStringLiteral("refresh_push_button_")}));
}

void TopBarTest::OrganizationName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("elided");
    QTest::newRow("short") << QStringLiteral("青禾教育研究院") << false;
    QTest::newRow("wider than the label")
        << QStringLiteral("一个名字非常非常非常非常非常非常长的教育研究机构") << true;
}

void TopBarTest::OrganizationName()
{
    QFETCH(QString, name);
    QFETCH(bool, elided);
    QJsonArray memberships = mwtest::Memberships({7});
    memberships[0] = mwtest::Membership(5007, 7, name);
    mwtest::SaveSession(memberships);
    MainFormTopWidget bar;
    auto* label = Child<QLabel>(&bar, "org_name_label_");
    if (elided) {
        QCOMPARE(label->width(), 290);
        QVERIFY(label->text().endsWith(QChar(0x2026)));
        QVERIFY(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= 290);
    } else {
        QCOMPARE(label->text(), name);
    }
    QCOMPARE(Child<QLabel>(&bar, "version_label_")->text(), QStringLiteral("版本号：") + kApplicationVersion);

    // Saved information of the current organisation shows; another's does not.
    VLOrganization other;
    other.id = 8;
    other.name = QStringLiteral("别的机构");
    bar.OnUpdateOrgInfo(other);
    QVERIFY(label->text() != other.name);
    VLOrganization renamed = GetCurrentUserInfo().organization;
    renamed.name = QStringLiteral("新名字");
    emit SignalForwarder::instance()->UpdateOrgInfo(renamed);
    QCOMPARE(label->text(), renamed.name);
}

void TopBarTest::MainMenu()
{
    QJsonArray memberships = mwtest::Memberships({7});
    QJsonObject membership = memberships.at(0).toObject();
    QJsonObject user = membership.value(QStringLiteral("user")).toObject();
    user.insert(QStringLiteral("nickname"), QStringLiteral("一个特别特别特别长的昵称"));
    membership.insert(QStringLiteral("user"), user);
    memberships[0] = membership;
    mwtest::SaveSession(memberships);
    MainForm window;
    WidgetAccessHelper::instance()->SetMainForm(&window);
    QVERIFY(mwtest::ShowMaximizedOnScreen(&window));
    MainFormTopWidget* bar = window.top_widget();
    auto* user_area = Child<QWidget>(bar, "user_widget_");
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "Open");

    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(user_area, &enter);
    QPointer<MainMenuFrom> menu = window.findChild<MainMenuFrom*>();
    QVERIFY(menu);
    QVERIFY(menu->isVisible());
    QCOMPARE(menu->parentWidget(), &window);
    QCOMPARE(menu->size(), QSize(152, 288));
    QCOMPARE(menu->pos(), QPoint(window.frameGeometry().width() - 1 - 76 - 232, 52));
    QVERIFY(Child<QPushButton>(bar, "drop_down_push_button_")
                ->styleSheet()
                .contains(QStringLiteral("drop_down_hover")));
    const QString heading = menu->heading_button()->text();
    QVERIFY(heading.endsWith(QChar(0x2026)));
    QVERIFY(QFontMetrics(menu->heading_button()->font()).horizontalAdvance(heading) <= 100);

    // Each row triggers its action once and closes the menu.
    QSignalSpy my_orgs(SignalForwarder::instance(), &SignalForwarder::ShowMyOrgListForm);
    QSignalSpy create_org(SignalForwarder::instance(), &SignalForwarder::ShowCreateOrganizationForm);
    const QList<QPushButton*> rows = menu->findChildren<QPushButton*>();
    const auto row = [&rows](const QString& text) {
        for (QPushButton* button : rows) {
            if (button->text() == text) {
                return button;
            }
        }
        return static_cast<QPushButton*>(nullptr);
    };
    QTest::mouseClick(row(QStringLiteral("我的机构")), Qt::LeftButton);
    QCOMPARE(my_orgs.count(), 1);
    QCOMPARE(create_org.count(), 0);
    QVERIFY(!menu->isVisible());
    QCoreApplication::sendEvent(user_area, &enter);
    QTest::mouseClick(row(QStringLiteral("创建机构")), Qt::LeftButton);
    QCOMPARE(create_org.count(), 1);
    QCoreApplication::sendEvent(user_area, &enter);
    QTest::mouseClick(row(QStringLiteral("关于Velora")), Qt::LeftButton);
    QCOMPARE(catcher.urls.size(), 1);
    QCOMPARE(catcher.urls.at(0).path(), QStringLiteral("/static/ZEP-Web/ZEP/download/download.html"));
    QTest::mouseClick(menu->heading_button(), Qt::LeftButton);
    QCOMPARE(my_orgs.count() + create_org.count(), 2);

    // Leaving the user area for somewhere else closes the menu; the arrow closes too.
    QCoreApplication::sendEvent(user_area, &enter);
    QVERIFY(menu->isVisible());
    QCursor::setPos(window.mapToGlobal(QPoint(200, 600)));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(user_area, &leave);
    QVERIFY(!menu->isVisible());
    QVERIFY(
        !Child<QPushButton>(bar, "drop_down_push_button_")->styleSheet().contains(QStringLiteral("hover")));

    // Another organisation: the next hover builds the menu anew.
    emit SignalForwarder::instance()->SwitchCurrentOrganization(VLOrgMember(), VLOrganization());
    QVERIFY(!menu);
    QCoreApplication::sendEvent(user_area, &enter);
    QVERIFY(window.findChild<MainMenuFrom*>());
}

void TopBarTest::Logout_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("logged_out");
    QTest::newRow("confirmed") << 1 << 200 << true;
    QTest::newRow("cancelled") << 0 << 200 << false;
    // The user asked to leave: a server that fails the request or does not
    // answer within the bound keeps its session, the client does not.
    QTest::newRow("server refused") << 1 << 500 << true;
    QTest::newRow("server silent") << 1 << 0 << true;
}

void TopBarTest::Logout()
{
    QFETCH(int, answer);
    QFETCH(int, status);
    QFETCH(bool, logged_out);
    if (status == 0) {
        platform_->SetHangingReply(QStringLiteral("GET"), QStringLiteral("/api-auth/logout/"));
    } else {
        platform_->SetJsonReply(QStringLiteral("GET"), QStringLiteral("/api-auth/logout/"), status,
                                QJsonObject{{QStringLiteral("detail"), QStringLiteral("已退出登录")}});
    }
    AppSettings().setValue(QStringLiteral("network/login_bound_ms"), 2000);
    MainFormTopWidget bar;
    // The real-time client runs as after a login.
    VLSocketClient::instance()->Connect(mwtest::kUserId, "main-window-test-session");
    QTRY_COMPARE_WITH_TIMEOUT(platform_->ConnectedClients(QStringLiteral("/chat")), 1, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(platform_->ConnectedClients(QStringLiteral("/edu")), 1, 20000);
    vltest::LogCapture log;
    QSignalSpy finished(SignalForwarder::instance(), &SignalForwarder::LogoutFinished);
    platform_->ClearRequests();
    MessageBoxForm::SetNextAnswer(answer);
    bar.OnLogoutActionTriggered();
    QCOMPARE(MessageBoxForm::ShownBoxes().last().text, QStringLiteral("是否退出登录？"));
    QCOMPARE(MessageBoxForm::ShownBoxes().last().type, 0);
    if (answer == 1) {
        QTRY_COMPARE_WITH_TIMEOUT(platform_->Requests(QStringLiteral("/api-auth/logout/")).size(), 1, 20000);
        if (logged_out) {
            QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        } else {
            // The API client logs a failed reply right before the bar's slot runs.
            QVERIFY(log.WaitFor(QStringLiteral("HandleError::error detail")));
        }
    }
    AppSettings().remove(QStringLiteral("network/login_bound_ms"));
    QCOMPARE(finished.count(), logged_out ? 1 : 0);
    if (logged_out) {
        QCOMPARE(UserInfoKeys(), QStringList({QStringLiteral("organization")}));
        QCOMPARE(GetCurrentUserInfo().id, 0);
        QTRY_COMPARE_WITH_TIMEOUT(platform_->ConnectedClients(QStringLiteral("/chat")), 0, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(platform_->ConnectedClients(QStringLiteral("/edu")), 0, 20000);
    } else {
        QCOMPARE(GetCurrentUserInfo().id, mwtest::kUserId);
        QVERIFY(UserInfoKeys().contains(QStringLiteral("id")));
        QVERIFY(platform_->Requests(QStringLiteral("/api-auth/logout/")).size() == (answer == 1 ? 1 : 0));
        QCOMPARE(platform_->ConnectedClients(QStringLiteral("/chat")), 1);
        VLSocketClient::instance()->Disconnect();
        // The next row counts its own connections only.
        QTRY_COMPARE_WITH_TIMEOUT(platform_->ConnectedClients(QStringLiteral("/chat")), 0, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(platform_->ConnectedClients(QStringLiteral("/edu")), 0, 20000);
    }
}

#include "TopBarTest.moc"
