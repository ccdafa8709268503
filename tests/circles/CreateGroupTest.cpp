/*
 * Drives the circle creation form with real clicks and key presses against a local platform, then
 * checks both ends: the requests the platform received, and the form's fields, signals and message
 * boxes. One platform serves the whole class, while its canned replies, recorded requests and the
 * message box record are cleared before each test and each data row, so the counts start at zero.
 * Tests that need a refused, late or silent answer install it before the click that sends the
 * request. Signal spies are likewise set up before the step they watch. Two tests run the form
 * inside the main content widget and follow a new circle's id from CreateGroupSuccess to its row
 * in the lists and the opened page.
 */
#include "CreateGroupTest.h"

#include "CirclesTestSupport.h"
#include "MainWindowTestSupport.h"
#include "ScopedIdleBound.h"
#include "WidgetHelpers.h"
#include "circles/CreateGroupForm.h"
#include "circles/FavoGroupItemWidget.h"
#include "common/SignalForwarder.h"
#include "mainwindow/MainFormContentWidget.h"
#include "mainwindow/OrgGroupListCache.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "session/CurrentUserInfo.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/list/ListForm.h"

#include <QJsonDocument>
#include <QLabel>
#include <QNetworkReply>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// A body that is not a JSON object gives an empty object here, not an error. The checks that a key
// is absent would pass on it, so callers must also compare keys that have to be present.
QJsonObject Body(const vltest::ReceivedRequest& request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// A circle of the demo organisation made on the platform directly; its id,
// 0 when that failed.
int MadeOrgCircle(const QString& name)
{
    // This posts to the same endpoint as the form in organisation mode, so it counts among the
    // requests the platform records for that path.
    QNetworkReply* reply = NetworkManager::instance()->CreateOrgGroup(201, name, QString(), false, 0);
    const ReplyRelease release(reply);
    if (!QSignalSpy(reply, &QNetworkReply::finished).wait(10000))
        return 0;
    // A missing id, or an answer that is not JSON, also ends as 0, so callers need only test for
    // an id above 0.
    return QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("id")).toInt();
}

// The id has to stay equal to the 201 that MadeOrgCircle and the body check in Creates use, and
// the name to the one in the expected titles.
VLOrganization Qinghe()
{
    VLOrganization organization;
    organization.id = 201;
    organization.name = QStringLiteral("青禾教育研究院");
    return organization;
}

}  // namespace

// A failed check here makes Qt Test skip every test function, so the tests use platform_ without
// testing it for null.
void CreateGroupTest::initTestCase()
{
    platform_ = circlestest::StartDemo();
    QVERIFY(platform_);
}

// Qt Test calls this before each data row too. A canned 500 from one row would otherwise answer
// the next row's request, and exact counts such as one request or one box would include those of
// earlier rows.
void CreateGroupTest::init()
{
    MessageBoxForm::ResetSeam();
    platform_->ClearReplies();
    platform_->ClearRequests();
}

void CreateGroupTest::cleanupTestCase()
{
    platform_.reset();
}

// The rows reach both endpoints and put each flag in both states. Creates derives the title, path
// and body it expects from these three flags alone.
void CreateGroupTest::Creates_data()
{
    QTest::addColumn<bool>("organization");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("review");
    QTest::newRow("of no organisation, neither option") << false << false << false;
    QTest::newRow("of no organisation, public with review") << false << true << true;
    QTest::newRow("of the organisation, public") << true << true << false;
}

void CreateGroupTest::Creates()
{
    QFETCH(bool, organization);
    QFETCH(bool, visible);
    QFETCH(bool, review);
    CreateGroupForm form;
    form.resize(1100, 900);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The organisation is passed in every row. The rows of no organisation thereby show that the
    // flag alone decides: neither the title nor the body may then mention it.
    form.SetCreateMode(organization, Qinghe());
    QCOMPARE(form.title_label()->text(),
             organization ? QStringLiteral("创建机构圈-青禾教育研究院") : QStringLiteral("创建非机构圈"));
    QVERIFY(!form.create_button()->isEnabled());
    vltest::Type(form.name_edit(), QStringLiteral("教研新圈"));
    QVERIFY(form.create_button()->isEnabled());
    form.description_edit()->setPlainText(QStringLiteral("新学期的交流"));
    // Both options start unchecked and one click turns them on, so a row with false leaves the
    // button alone.
    if (visible) {
        QTest::mouseClick(form.public_button(), Qt::LeftButton);
    }
    if (review) {
        QTest::mouseClick(form.join_review_button(), Qt::LeftButton);
    }
    QSignalSpy created(&form, &CreateGroupForm::CreateGroupSuccess);
    QSignalSpy hide(SignalForwarder::instance(), &SignalForwarder::HideCreateGroupForm);
    QTest::mouseClick(form.create_button(), Qt::LeftButton);
    // Checked straight after the click, before any answer can be handled: the button has to be
    // disabled within the click itself, or a quick second click would make a second circle.
    QVERIFY(!form.create_button()->isEnabled());
    QTRY_COMPARE(created.count(), 1);
    // No wait here: the request to hide the form must have gone out by the time the success is
    // seen.
    QCOMPARE(hide.count(), 1);

    const QString path =
        organization ? QStringLiteral("/kqorg-group-edit/") : QStringLiteral("/kqgroup-edit/");
    QCOMPARE(platform_->Requests(path).size(), 1);
    const vltest::ReceivedRequest request = platform_->Requests(path).at(0);
    QCOMPARE(request.method, QStringLiteral("POST"));
    QVERIFY(
        request.headers.value(QStringLiteral("content-type")).startsWith(QLatin1String("application/json")));
    const QJsonObject body = Body(request);
    QCOMPARE(body.value(QStringLiteral("name")).toString(), QStringLiteral("教研新圈"));
    QCOMPARE(body.value(QStringLiteral("description")).toString(), QStringLiteral("新学期的交流"));
    // Comparing QJsonValue objects checks the type as well as the value. The number 1 for visible,
    // or true for join_mode, would fail, whereas toBool() or toInt() would turn a wrong type into
    // a default and could hide it.
    QCOMPARE(body.value(QStringLiteral("visible")), QJsonValue(visible));
    QCOMPARE(body.value(QStringLiteral("join_mode")), QJsonValue(review ? 1 : 0));
    // The two endpoints take different keys: an organisation's circle names its organisation and
    // has no type or mode, any other circle the reverse.
    if (organization) {
        QCOMPARE(body.value(QStringLiteral("organization")).toInt(), 201);
        QVERIFY(!body.contains(QStringLiteral("type")));
        QVERIFY(!body.contains(QStringLiteral("mode")));
    } else {
        QCOMPARE(body.value(QStringLiteral("type")).toString(), QStringLiteral("default"));
        QCOMPARE(body.value(QStringLiteral("mode")), QJsonValue(2));
        QVERIFY(!body.contains(QStringLiteral("organization")));
    }
    // The new circle's id, and fields empty for the next one.
    QVERIFY(created.at(0).at(0).toInt() > 0);
    QVERIFY(form.name_edit()->text().isEmpty());
    QVERIFY(form.description_edit()->toPlainText().isEmpty());
    QVERIFY(!form.public_button()->isChecked() && !form.join_review_button()->isChecked());
    // Emptying the name disables the button again, so the emptied form cannot be sent as it
    // stands.
    QVERIFY(!form.create_button()->isEnabled());
}

// Follows one creation through the whole window: the header's button shows the form, the success
// reloads the lists, and the new circle opens. The last part goes the other way and has an opened
// circle drop out of the lists.
void CreateGroupTest::NewCircleAppearsInTheLists()
{
    // Rows cached by an earlier test could otherwise satisfy the waits below before the platform
    // has answered.
    mwtest::ClearListCache();
    MainFormContentWidget content;
    content.resize(1600, 900);
    content.show();
    QVERIFY(QTest::qWaitForWindowExposed(&content));
    auto* lists = content.findChild<ListForm*>(QStringLiteral("org_group_list_form_"));
    // The lists fill after the window is shown. The header at index 0, whose create button is
    // clicked below, can only be fetched once its row exists.
    QTRY_VERIFY(mwtest::RowTexts(lists).size() > 2);
    // The first circle opened and asked for its feed.
    QTRY_VERIFY(!platform_->Requests(QStringLiteral("/kqactivity-list/")).isEmpty());
    CreateGroupForm* form = content.create_group_form();
    QVERIFY(!form->isVisible());

    // The create button of the organisation's header opens the form over the feed.
    QSignalSpy shown(SignalForwarder::instance(), &SignalForwarder::ShowCreateGroupForm);
    QTest::mouseClick(
        lists->item_widget_list_.at(0)->findChild<QPushButton*>(QStringLiteral("create_group_button_")),
        Qt::LeftButton);
    QCOMPARE(shown.count(), 1);
    QVERIFY(form->isVisible());
    QCOMPARE(form->title_label()->text(), QStringLiteral("创建机构圈-青禾教育研究院"));
    // The numbers follow from the 1600 by 900 size set above: the width is 1600 - 400 - 340 - 4 =
    // 856, which from x = 402 leaves 342 pixels free on the right.
    QCOMPARE(form->geometry(), QRect(402, 0, 1600 - 400 - 340 - 4, 900));
    // Under the form the refresh reloads nothing.
    platform_->ClearRequests();
    content.OnRefreshButtonClicked();
    // qWaitFor returns true as soon as a feed request turns up, so the negated check passes only
    // after 300 ms without one.
    QVERIFY(!QTest::qWaitFor(
        [&]() { return !platform_->Requests(QStringLiteral("/kqactivity-list/")).isEmpty(); }, 300));

    vltest::Type(form->name_edit(), QStringLiteral("新建的圈"));
    QSignalSpy created(form, &CreateGroupForm::CreateGroupSuccess);
    QTest::mouseClick(form->create_button(), Qt::LeftButton);
    QTRY_COMPARE(created.count(), 1);
    const int group_id = created.at(0).at(0).toInt();
    QTRY_VERIFY(!form->isVisible());
    // The lists are asked again; the new circle is listed and opens.
    QTRY_VERIFY(mwtest::RowTexts(lists).contains(QString::number(group_id)));
    QTRY_COMPARE(content.OpenFavo().entity.id, group_id);
    QCOMPARE(content.OpenFavo().entity.name, QStringLiteral("新建的圈"));

    // A circle the user no longer belongs to leaves the lists when it opens.
    const VLFavo gone = circlestest::DemoFavo(302);
    // Only the canned detail says that the user is no member. The name in it is the one the
    // message box has to show.
    platform_->SetJsonReply(QStringLiteral("GET"), QStringLiteral("/kqgroup/302/"), 200,
                            QJsonObject{{QStringLiteral("id"), 302},
                                        {QStringLiteral("name"), QStringLiteral("高一年级组")},
                                        {QStringLiteral("owner"), QJsonObject{{QStringLiteral("id"), 1003}}},
                                        {QStringLiteral("is_member"), false}});
    emit SignalForwarder::instance()->SelectFavo(gone);
    QTRY_VERIFY(!mwtest::RowTexts(lists).contains(QStringLiteral("302")));
    // The last box is read, not a fixed index, so boxes shown earlier in this test do not matter.
    QCOMPARE(MessageBoxForm::ShownBoxes().last().text, QStringLiteral("您已取消关注 高一年级组"));
}

// The order of steps carries this test: load the lists, make a circle they do not know, send the
// form, leave and reopen it while the answer is pending, and leave it again after the answer.
void CreateGroupTest::LateCreationReachesTheLists()
{
    mwtest::ClearListCache();
    MainFormContentWidget content;
    content.resize(1600, 900);
    content.show();
    QVERIFY(QTest::qWaitForWindowExposed(&content));
    auto* lists = content.findChild<ListForm*>(QStringLiteral("org_group_list_form_"));
    QTRY_VERIFY(mwtest::RowTexts(lists).size() > 2);
    CreateGroupForm* form = content.create_group_form();
    auto* create_in_organisation =
        lists->item_widget_list_.at(0)->findChild<QPushButton*>(QStringLiteral("create_group_button_"));

    // The platform makes the circle; its answer to the form comes late.
    const int made = MadeOrgCircle(QStringLiteral("迟到的圈"));
    QVERIFY(made > 0);
    // The canned answer makes no circle; it only reports the id of the one just made. Its 2500 ms
    // leave time to close the form, open it again and type.
    platform_->SetReply(QStringLiteral("POST"), QStringLiteral("/kqorg-group-edit/"), 200,
                        QByteArrayLiteral("{\"id\":") + QByteArray::number(made) + '}', {}, 2500);
    QTest::mouseClick(create_in_organisation, Qt::LeftButton);
    vltest::Type(form->name_edit(), QStringLiteral("late"));
    QTest::mouseClick(form->create_button(), Qt::LeftButton);
    // Two requests: the one from MadeOrgCircle and the form's own. Waiting for the second makes
    // sure the form is closed while its request is under way.
    QTRY_COMPARE(platform_->Requests(QStringLiteral("/kqorg-group-edit/")).size(), 2);
    // Closed, opened again and filled in before the answer.
    emit SignalForwarder::instance()->HideCreateGroupForm();
    QTest::mouseClick(create_in_organisation, Qt::LeftButton);
    vltest::Type(form->name_edit(), QStringLiteral("second"));
    QSignalSpy created(form, &CreateGroupForm::CreateGroupSuccess);

    // The answer leaves the open form as the user fills it in.
    QVERIFY(!QTest::qWaitFor(
        [&]() { return !form->isVisible() || form->name_edit()->text() != QStringLiteral("second"); }, 3500));
    QVERIFY(!mwtest::RowTexts(lists).contains(QString::number(made)));
    // Once the form is left, the circle the platform made is listed and opens.
    emit SignalForwarder::instance()->HideCreateGroupForm();
    // Compared without a wait: when the emit returns, the success must have been announced, and
    // exactly once.
    QCOMPARE(created.count(), 1);
    QCOMPARE(created.at(0).at(0).toInt(), made);
    QTRY_VERIFY(mwtest::RowTexts(lists).contains(QString::number(made)));
    QTRY_COMPARE(content.OpenFavo().entity.id, made);
}

// An error status and a reply that never comes are different paths in the network code, but the
// user has to see the same result from both.
void CreateGroupTest::FailureEnablesTheButtonAgain_data()
{
    QTest::addColumn<bool>("silent");
    QTest::newRow("refused") << false;
    QTest::newRow("silent past the idle bound") << true;
}

void CreateGroupTest::FailureEnablesTheButtonAgain()
{
    QFETCH(bool, silent);
    // Set before the request is sent and kept until the test function ends. With a long bound, the
    // silent row could outlast the five seconds that QTRY_COMPARE waits by default.
    const vltest::ScopedIdleBound bound(1000);
    if (silent) {
        platform_->SetHangingReply(QStringLiteral("POST"), QStringLiteral("/kqgroup-edit/"));
    } else {
        platform_->SetJsonReply(QStringLiteral("POST"), QStringLiteral("/kqgroup-edit/"), 500, QJsonObject{});
    }
    CreateGroupForm form;
    form.show();
    form.SetCreateMode(false, VLOrganization());
    vltest::Type(form.name_edit(), QStringLiteral("失败的圈"));
    QSignalSpy created(&form, &CreateGroupForm::CreateGroupSuccess);
    QTest::mouseClick(form.create_button(), Qt::LeftButton);
    QTRY_COMPARE(MessageBoxForm::ShownBoxes().size(), 1);
    QCOMPARE(MessageBoxForm::ShownBoxes().at(0).text, QStringLiteral("创建圈失败，请检查网络后重试！"));
    QVERIFY(form.create_button()->isEnabled());
    // The typed name survives the failure, which is what lets the second click below send it again
    // without more typing.
    QCOMPARE(form.name_edit()->text(), QStringLiteral("失败的圈"));
    QCOMPARE(created.count(), 0);
    // A second try is a second request.
    platform_->ClearReplies();
    QTest::mouseClick(form.create_button(), Qt::LeftButton);
    QTRY_COMPARE(created.count(), 1);
    QCOMPARE(platform_->Requests(QStringLiteral("/kqgroup-edit/")).size(), 2);
}

void CreateGroupTest::AnswerAfterTheFormClosed_data()
{
    QTest::addColumn<bool>("reopened");
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("reopened and filled in, created") << true << true;
    QTest::newRow("reopened and filled in, refused") << true << false;
    QTest::newRow("left closed, created") << false << true;
}

// A held reply, unlike one with a fixed delay, arrives when the test releases it, so closing and
// reopening come before the answer however slow the machine is.
void CreateGroupTest::AnswerAfterTheFormClosed()
{
    QFETCH(bool, reopened);
    QFETCH(bool, succeeds);
    const QString path = QStringLiteral("/kqgroup-edit/");
    // The reply comes late: the user closed the form meanwhile.
    platform_->SetHeldReply(QStringLiteral("POST"), path, succeeds ? 200 : 500,
                            succeeds ? QJsonObject{{QStringLiteral("id"), 4711}} : QJsonObject());
    CreateGroupForm form;
    form.show();
    form.SetCreateMode(false, VLOrganization());
    vltest::Type(form.name_edit(), QStringLiteral("先建的圈"));
    QSignalSpy created(&form, &CreateGroupForm::CreateGroupSuccess);
    QSignalSpy hide(SignalForwarder::instance(), &SignalForwarder::HideCreateGroupForm);
    QTest::mouseClick(form.create_button(), Qt::LeftButton);
    // The form may only be closed once the platform has the request. Each later release expects to
    // free exactly one held reply.
    QTRY_COMPARE_WITH_TIMEOUT(platform_->Requests(path).size(), 1, 20000);
    form.close();
    if (reopened) {
        // Showing the form again has to lift the lock that the running request put on its fields,
        // even though that request is still unanswered.
        form.show();
        // The new creation's fields are open to the user at once.
        vltest::Type(form.name_edit(), QStringLiteral("second"));
        QCOMPARE(form.name_edit()->text(), QStringLiteral("second"));
        QCOMPARE(platform_->ReleaseHeldReplies(QStringLiteral("POST"), path), 1);
        // Nothing touches the new creation, well past the late answer: its
        // announcement would close the form through the lists' reload.
        QVERIFY(!QTest::qWaitFor(
            [&] {
                return hide.count() > 0 || created.count() > 0 || !form.isVisible() ||
                       form.name_edit()->text() != QStringLiteral("second");
            },
            2500));
        // The button belongs to the second creation now, so neither outcome of the first may
        // disable it.
        QVERIFY(form.create_button()->isEnabled());
        // Leaving the form announces the circle the platform made.
        form.close();
    } else {
        // With the form left closed, nobody is filling it in, so the success may be announced as
        // soon as the answer arrives.
        QCOMPARE(platform_->ReleaseHeldReplies(QStringLiteral("POST"), path), 1);
    }
    QTRY_COMPARE(MessageBoxForm::ShownBoxes().size(), succeeds ? 0 : 1);
    if (succeeds) {
        QTRY_COMPARE(created.count(), 1);
        QCOMPARE(created.at(0).at(0).toInt(), 4711);
    } else {
        QCOMPARE(MessageBoxForm::ShownBoxes().at(0).text, QStringLiteral("创建圈失败，请检查网络后重试！"));
        QCOMPARE(created.count(), 0);
    }
    // The form was closed by hand, so the late answer must not ask to hide it: that request could
    // close a creation begun since.
    QCOMPARE(hide.count(), 0);
}

void CreateGroupTest::CreationLocksTheForm_data()
{
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("created: emptied for the next") << true;
    QTest::newRow("refused: kept for another try") << false;
}

// Tries to change each field while the request runs, then checks what the answer leaves behind:
// empty fields after a success, the user's own text after a refusal.
void CreateGroupTest::CreationLocksTheForm()
{
    QFETCH(bool, succeeds);
    const QString path = QStringLiteral("/kqorg-group-edit/");
    // The 1000 ms keep the request running while the input below is tried.
    platform_->SetReply(QStringLiteral("POST"), path, succeeds ? 200 : 500,
                        succeeds ? QByteArray("{\"id\":4712}") : QByteArray("{}"), {}, 1000);
    CreateGroupForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.SetCreateMode(true, Qinghe());
    vltest::Type(form.name_edit(), QStringLiteral("grade"));
    QTest::keyClicks(form.description_edit(), QStringLiteral("intro"));
    QSignalSpy created(&form, &CreateGroupForm::CreateGroupSuccess);
    QTest::mouseClick(form.create_button(), Qt::LeftButton);

    // Typed and clicked while the request runs: nothing of it is taken.
    vltest::Type(form.name_edit(), QStringLiteral("x"));
    QTest::keyClicks(form.description_edit(), QStringLiteral("y"));
    QTest::mouseClick(form.public_button(), Qt::LeftButton);
    QTest::mouseClick(form.join_review_button(), Qt::LeftButton);
    // These checks come before the wait for the request, so the lock must start with the click and
    // not with the platform's receipt.
    QCOMPARE(form.name_edit()->text(), QStringLiteral("grade"));
    QCOMPARE(form.description_edit()->toPlainText(), QStringLiteral("intro"));
    QVERIFY(!form.public_button()->isChecked() && !form.join_review_button()->isChecked());
    QVERIFY(!form.create_button()->isEnabled());
    QTRY_COMPARE(platform_->Requests(path).size(), 1);

    // The name field being enabled again marks the answer as handled, so the comparisons after it
    // need no wait.
    QTRY_VERIFY(form.name_edit()->isEnabled());
    QCOMPARE(created.count(), succeeds ? 1 : 0);
    QCOMPARE(form.name_edit()->text(), succeeds ? QString() : QStringLiteral("grade"));
    QCOMPARE(form.description_edit()->toPlainText(), succeeds ? QString() : QStringLiteral("intro"));
    // The state follows from the name: a success leaves it empty and the button disabled, a
    // refusal keeps "grade" and the button enabled.
    QCOMPARE(form.create_button()->isEnabled(), !succeeds);
    vltest::Type(form.name_edit(), QStringLiteral("!"));
    QVERIFY(form.name_edit()->text().endsWith(QLatin1Char('!')));
    // Neither the input during the lock nor the typing after it may have sent a second request.
    QCOMPARE(platform_->Requests(path).size(), 1);
}

void CreateGroupTest::NameAndIntroductionLimits()
{
    CreateGroupForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // One character over the limit: of 21 typed, 20 stay.
    vltest::Type(form.name_edit(), QString(21, QLatin1Char('a')));
    QCOMPARE(form.name_edit()->text().size(), 20);
    // Spaces are a name.
    form.name_edit()->setText(QStringLiteral("   "));
    QVERIFY(form.create_button()->isEnabled());
    form.name_edit()->clear();
    QVERIFY(!form.create_button()->isEnabled());

    // Pasted past the limit: the first 100 stay, the cursor after them.
    QTextEdit* introduction = form.description_edit();
    introduction->setFocus();
    // The character is a single UTF-16 unit, so size() counts characters here: 120 go in and the
    // last 20 are dropped.
    introduction->insertPlainText(QString(120, QChar(0x5B57)));
    QCOMPARE(introduction->toPlainText().size(), 100);
    QCOMPARE(introduction->textCursor().position(), 100);
    // Typed into the middle of a full introduction: that character goes again.
    QTextCursor cursor = introduction->textCursor();
    cursor.setPosition(50);
    introduction->setTextCursor(cursor);
    QTest::keyClick(introduction, Qt::Key_X);
    QCOMPARE(introduction->toPlainText(), QString(100, QChar(0x5B57)));
    QCOMPARE(introduction->textCursor().position(), 50);
}
