/*
 * Drives a GroupEventForm against the local platform and checks which page it shows, which
 * requests it sends and how it treats late, refused and failed answers. One platform and one login
 * serve the whole class; a test builds its own form, scripts replies where it needs them, opens a
 * circle through getest::OpenEventPage and then reads widgets by object name and recorded requests
 * by path. Between tests init() clears scripted replies, recorded requests and shown message
 * boxes, but not the platform's data, so a test that really saves has to put the event back
 * itself.
 */
#include "EventPageTest.h"

#include "GroupEventTestSupport.h"
#include "OwnScreen.h"
#include "ScopedTimeZone.h"
#include "WidgetHelpers.h"
#include "common/ServerSettings.h"
#include "common/SignalForwarder.h"
#include "groupevent/GroupEventDetailForm.h"
#include "groupevent/GroupEventForm.h"
#include "groupevent/GroupEventRegisteredForm.h"
#include "mainwindow/MainFormStressForm.h"
#include "model/VLFavoGroupDetail.h"
#include "session/CurrentUserInfo.h"
#include "widgets/MessageBoxForm.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

using vltest::Child;

namespace {

// The owner's page reads and saves through this path. The read-only page reads through the
// basic-info path below, and the tests check that neither page touches the other's path.
const QString kEventPath = QStringLiteral("/kqgroup-event/");
const QString kBasicInfoPath = QStringLiteral("/kqgroup-event-basic-info/");

// Scripts the next answer of the full event request: an event of that id and
// name for the circle, after the delay.
void ScriptEventReply(vltest::FakePlatform* platform, int circle, int event_id, const QString& name,
                      int delay_ms)
{
    // The script matches on method and path only, not on the circle. When two circles are being
    // loaded, the first GET to arrive takes this one-shot answer, so the order of the requests
    // matters to the caller.
    const QJsonObject event{{"id", event_id},
                            {"kqgroup", circle},
                            {"name", name},
                            {"name_abbr_en", "scripted_event"},
                            {"begin_at", "2027-01-10T00:00:00Z"},
                            {"end_at", "2027-01-10T04:00:00Z"},
                            {"is_charged", false}};
    platform->Control(QStringLiteral("POST"), QStringLiteral("/replies"),
                      QJsonObject{{"method", "GET"},
                                  {"path", kEventPath},
                                  {"status", 200},
                                  {"json", QJsonObject{{"created", true}, {"event", event}}},
                                  {"delay_ms", delay_ms},
                                  {"times", 1}});
}

// Returns the "group" query item of each recorded event request with the given method, in the
// order recorded. Its size therefore gives the number of requests and its items their order, as in
// {"302", "301"}.
QStringList AskedCircles(const vltest::FakePlatform* platform, const QString& method)
{
    QStringList circles;
    // Loads and saves share the path, so the method has to tell them apart.
    for (const vltest::ReceivedRequest& request : platform->Requests(kEventPath)) {
        if (request.method == method)
            circles.append(request.QueryItem(QStringLiteral("group")));
    }
    return circles;
}

// Flattens the fee grid into one string per row with the cells joined by "|", for instance
// "家长|￥50.00|￥30.00", so that a whole table can be compared with one string list.
QStringList FeeTable(const QWidget* page)
{
    QStringList cells;
    const auto* grid = qobject_cast<QGridLayout*>(Child<QWidget>(page, "info_fee_table_")->layout());
    for (int row = 0; row < grid->rowCount(); ++row) {
        QStringList line;
        for (int column = 0; column < grid->columnCount(); ++column) {
            // A grid position without an item adds nothing, so a row with a gap gives a line with
            // fewer separators and fails the comparison.
            if (QLayoutItem* item = grid->itemAtPosition(row, column))
                line.append(qobject_cast<QLabel*>(item->widget())->text());
        }
        cells.append(line.join(QLatin1Char('|')));
    }
    return cells;
}

}  // namespace

void EventPageTest::initTestCase()
{
    // The pointer is null when the start or the login failed. A failure here makes Qt Test skip
    // the test functions, which could not work without a session.
    platform_ = getest::StartDemoAndLogIn();
    QVERIFY(platform_);
}

void EventPageTest::init()
{
    // Runs before every test function and every data row. Several tests wait until ShownBoxes() is
    // no longer empty or until an exact number of requests was recorded, so leftovers from the
    // previous test would end those waits too early.
    MessageBoxForm::ResetSeam();
    platform_->ClearReplies();
    platform_->ClearRequests();
}

void EventPageTest::cleanupTestCase()
{
    platform_.reset();
}

void EventPageTest::OwnerSeesTheFilledEditor()
{
    GroupEventForm form;
    // A new form already has an editor, but nothing may be submitted from it before an event was
    // loaded.
    QVERIFY(!form.detail_form()->submit_button()->isEnabled());
    QVERIFY(getest::OpenEventPage(&form, getest::kOwnedCircle));
    // Taken only after the page opened, because opening may replace the editor the form was built
    // with.
    GroupEventDetailForm* editor = form.detail_form();
    QCOMPARE(form.currentWidget(), editor);
    // For a circle the user owns, the form has to ask for the full event and leave the public
    // request alone.
    QVERIFY(platform_->Requests(kBasicInfoPath).isEmpty());
    QCOMPARE(platform_->Requests(kEventPath).first().QueryItem(QStringLiteral("group")),
             QStringLiteral("301"));
    QCOMPARE(Child<QLabel>(editor, "title_label_")->text(), QStringLiteral("教研室 圈活动"));
    QCOMPARE(editor->submit_button()->text(), QStringLiteral("确定修改"));
    QVERIFY(editor->submit_button()->isEnabled());
    QVERIFY(editor->registrations_button()->isVisible());
    QCOMPARE(editor->group_id(), getest::kOwnedCircle);
    QCOMPARE(vltest::Edit(editor, "name_edit_")->text(), QStringLiteral("青禾教研年会"));
    // The registration page is titled and filled by now although it is not the current page.
    QCOMPARE(Child<QLabel>(form.registered_form(), "title_label_")->text(),
             QStringLiteral("教研室 圈活动注册人员"));
    QCOMPARE(form.registered_form()->item_forms().size(), getest::kOwnedRegistrations);
    // Filling the inputs from the loaded event must not count as a change by the user.
    QVERIFY(!editor->is_modified());
}

void EventPageTest::OwnerWithoutEventGetsAnEmptyEditor()
{
    // This is an answer without an event: the owner still gets the editor, but empty, with the
    // button for creating and without the way to the registrations.
    platform_->SetJsonReply(QStringLiteral("GET"), kEventPath, 200, QJsonObject{{"created", false}});
    GroupEventForm form;
    QVERIFY(getest::OpenEventPage(&form, getest::kOwnedCircle));
    GroupEventDetailForm* editor = form.detail_form();
    QCOMPARE(editor->submit_button()->text(), QStringLiteral("创建活动"));
    QVERIFY(!editor->registrations_button()->isVisible());
    QVERIFY(vltest::Edit(editor, "name_edit_")->text().isEmpty());
}

void EventPageTest::MemberSeesTheReadOnlyPage_data()
{
    // An empty name stands for a circle without an event, an empty table for an event without
    // fees. The last column tells whether the early-bird deadline is expected on the page.
    QTest::addColumn<int>("circle");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("fee_table");
    QTest::addColumn<bool>("deadline");

    QTest::newRow("fees with early-bird prices")
        << getest::kMemberCircle << "高一年级家长开放日"
        << QStringList({"注册身份|注册价格|早鸟票价格", "家长|￥50.00|￥30.00", "学生|￥20.00|￥10.00"})
        << true;
    QTest::newRow("no fees") << getest::kFreeEventCircle << "家长会" << QStringList() << false;
    QTest::newRow("no event") << getest::kCircleWithoutEvent << "" << QStringList() << false;
}

void EventPageTest::MemberSeesTheReadOnlyPage()
{
    QFETCH(int, circle);
    QFETCH(QString, name);
    QFETCH(QStringList, fee_table);
    QFETCH(bool, deadline);
    // A zone eight hours ahead of UTC makes a missing conversion visible; on a machine that runs
    // in UTC both times would look the same.
    const vltest::ScopedTimeZone time_zone("Asia/Shanghai");

    GroupEventForm form;
    QVERIFY(getest::OpenEventPage(&form, circle));
    QWidget* page = form.info_page();
    QVERIFY(page);
    QCOMPARE(form.currentWidget(), page);
    // The full event is for the owner, so a member's page must not ask for it.
    QVERIFY(platform_->Requests(kEventPath).isEmpty());
    auto* name_edit = Child<QLineEdit>(page, "info_name_edit_");
    QCOMPARE(name_edit->text(), name);
    QVERIFY(!name_edit->isEnabled());
    QVERIFY(!Child<QTextEdit>(page, "info_description_edit_")->isEnabled());
    // Without an event there is no link, so the copy button is hidden.
    QCOMPARE(vltest::Button(page, "info_copy_button_")->isVisible(), !name.isEmpty());
    // findChild gives null when the table was not built, which is the expected result for the two
    // rows without fees.
    QCOMPARE(page->findChild<QWidget*>(QStringLiteral("info_fee_table_")) != nullptr, !fee_table.isEmpty());
    if (!fee_table.isEmpty())
        QCOMPARE(FeeTable(page), fee_table);
    auto* deadline_edit = page->findChild<QDateTimeEdit*>(QStringLiteral("info_discount_before_edit_"));
    QCOMPARE(deadline_edit != nullptr, deadline);
    // The remaining checks compare times, and a circle without an event has none.
    if (name.isEmpty())
        return;

    // Every time in local time, the early-bird deadline as well.
    const QJsonObject event = getest::FetchBasicInfo(circle);
    // The expected times come from the platform's own answer for this circle, so the test holds no
    // fixed dates that would have to follow the demo data.
    const auto local = [&](const char* key) {
        return ParseGroupEventTime(event.value(QLatin1String(key)).toString());
    };
    // This format has no leading zeros: nine o'clock on the fifth of March 2027 reads "2027/3/5
    // 9:00".
    QCOMPARE(Child<QLineEdit>(page, "begin_at")->text(),
             local("begin_at").toString(QStringLiteral("yyyy/M/d h:mm")));
    QCOMPARE(Child<QLineEdit>(page, "end_at")->text(),
             local("end_at").toString(QStringLiteral("yyyy/M/d h:mm")));
    // The deadline sits in a date-time edit and is compared as a value, unlike begin and end,
    // which are compared as text.
    if (deadline)
        QCOMPARE(deadline_edit->dateTime(), local("discount_before"));
}

void EventPageTest::ReadOnlyLinkIsCopied()
{
    // The clipboard belongs to the whole X server, so another program on the same server could
    // replace the text between the copy and the check.
    VL_KEEP_X_SERVER_TO_ITSELF("EventPageTest", "ReadOnlyLinkIsCopied");
    GroupEventForm form;
    QVERIFY(getest::OpenEventPage(&form, getest::kMemberCircle));
    auto* link = Child<QLabel>(form.info_page(), "info_link_label_");
    // Built from the configured API root, so the expectation follows the address the client talks
    // to. The tool tip and the clipboard must both hold this full link.
    const QString full =
        ServerSettings::instance().ApiRoot() + QStringLiteral("kqevent/grade1_open_day/register/");
    QCOMPARE(link->toolTip(), full);
    vltest::Click(form.info_page(), "info_copy_button_");
    QCOMPARE(QApplication::clipboard()->text(), full);
    QSignalSpy closed(&form, &GroupEventForm::CloseGroupEventForm);
    vltest::Click(form.info_page(), "info_confirm_button_");
    QCOMPARE(closed.size(), 1);
}

void EventPageTest::LoadOfAnEarlierCircleIsDropped()
{
    // The member circle answers late; meanwhile the owner's circle is opened.
    platform_->Control(
        QStringLiteral("POST"), QStringLiteral("/replies"),
        QJsonObject{{"method", "GET"},
                    {"path", kBasicInfoPath},
                    {"status", 200},
                    {"json", QJsonObject{{"created", true}, {"event", QJsonObject{{"name", "迟到的活动"}}}}},
                    {"delay_ms", 800}});
    GroupEventForm form;
    form.SetCurrentGroup(getest::DemoCircle(getest::kMemberCircle));
    // Called directly, since OpenEventPage would wait for the page and the two loads would never
    // overlap.
    form.LoadGroupEvent();
    QVERIFY(getest::OpenEventPage(&form, getest::kOwnedCircle));
    // Shows that the member circle's request really went out; otherwise the next check would pass
    // simply because nothing was on its way.
    QTRY_COMPARE(platform_->Requests(kBasicInfoPath).size(), 1);
    // The wait of 1500 ms is longer than the 800 ms delay, so the late answer arrives within it,
    // and a page built from it would be noticed.
    QVERIFY(!QTest::qWaitFor([&]() { return form.info_page() != nullptr; }, 1500));
    QCOMPARE(form.currentWidget(), form.detail_form());
}

void EventPageTest::SavingRefillsWithoutRebuilding()
{
    GroupEventForm form;
    QVERIFY(getest::OpenEventPage(&form, getest::kOwnedCircle));
    GroupEventDetailForm* editor = form.detail_form();
    GroupEventRegisteredForm* list = form.registered_form();
    QLineEdit* name = vltest::Edit(editor, "name_edit_");
    name->setText(QStringLiteral("青禾教研年会（第二届）"));
    QVERIFY(editor->is_modified());
    // Forgets the first load, so that the two requests counted below are the save and the reload
    // after it.
    platform_->ClearRequests();
    editor->submit_button()->click();
    QTRY_COMPARE(platform_->Requests(kEventPath).size(), 2);  // the post, then the reload
    QTRY_COMPARE(MessageBoxForm::ShownBoxes().last().text, QStringLiteral("保存成功"));
    // The refill writes into the existing widgets. That is also why the name pointer taken before
    // the save can be used again further down.
    QCOMPARE(form.detail_form(), editor);
    QCOMPARE(form.registered_form(), list);
    QVERIFY(editor->is_modified());
    QCOMPARE(editor->submit_button()->text(), QStringLiteral("确定修改"));
    // Asks the platform itself, because the input would show the typed name even if nothing had
    // been stored.
    QCOMPARE(getest::FetchEvent(getest::kOwnedCircle).name, QStringLiteral("青禾教研年会（第二届）"));
    // Put back for the other tests.
    name->setText(QStringLiteral("青禾教研年会"));
    // init() does not restore the platform's data, and other tests compare the event's original
    // name.
    editor->submit_button()->click();
    QTRY_COMPARE(getest::FetchEvent(getest::kOwnedCircle).name, QStringLiteral("青禾教研年会"));
}

void EventPageTest::SaveAnsweredAfterAReload_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("saved") << 200 << QStringLiteral("保存成功");
    QTest::newRow("refused") << 500 << QStringLiteral("保存失败");
}

void EventPageTest::SaveAnsweredAfterAReload()
{
    QFETCH(int, status);
    QFETCH(QString, outcome);
    // The delay of 1500 ms leaves room to close the page and open it again while the save is still
    // unanswered.
    platform_->SetReply(QStringLiteral("POST"), kEventPath, status, QByteArrayLiteral("{}"), {}, 1500);
    GroupEventForm form;
    QVERIFY(getest::OpenEventPage(&form, getest::kOwnedCircle));
    // Opening the circle again destroys this editor. The guarded pointer turns null then, which
    // the test waits for below.
    const QPointer<GroupEventDetailForm> editor = form.detail_form();
    vltest::Edit(editor, "name_edit_")->setText(QStringLiteral("青禾教研年会（第二届）"));
    editor->submit_button()->click();
    // The save has to reach the platform before the page is closed, or there would be no pending
    // answer to test.
    QTRY_VERIFY(!platform_->Requests(kEventPath).isEmpty());
    // Closed and opened again before the answer: the pages are new.
    vltest::Click(editor, "close_button_");
    QVERIFY(getest::OpenEventPage(&form, getest::kOwnedCircle));
    QTRY_VERIFY(!editor);
    // The editor that sent the save is gone by now, yet its outcome must still be told.
    QTRY_VERIFY_WITH_TIMEOUT(!MessageBoxForm::ShownBoxes().isEmpty(), 10000);
    QCOMPARE(MessageBoxForm::ShownBoxes().last().text, outcome);
}

void EventPageTest::SaveLocksTheEditorUntilRefilled_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("shown_after");
    QTest::newRow("saved: refilled from the server") << 200 << QStringLiteral("server side name");
    QTest::newRow("refused: kept as typed") << 500 << QStringLiteral("typed name");
}

void EventPageTest::SaveLocksTheEditorUntilRefilled()
{
    QFETCH(int, status);
    QFETCH(QString, shown_after);
    GroupEventForm form;
    QVERIFY(getest::OpenEventPage(&form, getest::kOwnedCircle));
    GroupEventDetailForm* editor = form.detail_form();
    QLineEdit* name = vltest::Edit(editor, "name_edit_");
    // An input inside one of the row lists, so the lock is tested on nested rows as well as on the
    // plain inputs.
    QLineEdit* extra_field = vltest::Edit(Child<QWidget>(editor, "other_info_rows_"), "item_edit_");
    name->setText(QStringLiteral("typed name"));
    // The save is answered after 1 second and the refill 3 seconds after it is asked for. That
    // gives two separate phases in which the lock can be observed. In the refused case no refill
    // follows and the second script stays unused until init() clears it.
    platform_->SetReply(QStringLiteral("POST"), kEventPath, status, QByteArrayLiteral("{}"), {}, 1000);
    ScriptEventReply(platform_.get(), getest::kOwnedCircle, getest::kOwnedEventId,
                     QStringLiteral("server side name"), 3000);
    editor->submit_button()->click();

    // What the save carries cannot change until its answer came; closing can.
    const auto locked_and_typed_into = [&]() {
        // Types into both inputs and then compares their texts, so a lock that only looks disabled
        // but still takes keys would fail. The close button has to stay enabled in both phases.
        vltest::Type(name, QStringLiteral("x"));
        vltest::Type(extra_field, QStringLiteral("y"));
        return !name->isEnabled() && !editor->submit_button()->isEnabled() &&
               !editor->registrations_button()->isEnabled() &&
               vltest::Button(editor, "close_button_")->isEnabled() &&
               name->text() == QStringLiteral("typed name") &&
               !extra_field->text().endsWith(QLatin1Char('y'));
    };
    // Checked straight after the click, with the answer still a second away.
    QVERIFY(locked_and_typed_into());
    QTRY_COMPARE(AskedCircles(platform_.get(), QStringLiteral("POST")).size(), 1);
    if (status == 200) {
        // The refill follows the save; the editor stays locked until it came.
        QTRY_COMPARE(AskedCircles(platform_.get(), QStringLiteral("GET")).size(), 1);
        // The platform has seen the GET, so the save is already answered and only the refill is
        // outstanding.
        QVERIFY(locked_and_typed_into());
    }
    // After a refusal the editor unlocks without a refill and keeps the typed name; after a
    // success it unlocks with the server's name.
    QTRY_VERIFY(name->isEnabled());
    QCOMPARE(MessageBoxForm::ShownBoxes().last().text,
             status == 200 ? QStringLiteral("保存成功") : QStringLiteral("保存失败"));
    QCOMPARE(name->text(), shown_after);
    QVERIFY(editor->submit_button()->isEnabled());
    // Typing again proves that the input takes keys, not only that it reports itself enabled.
    vltest::Type(name, QStringLiteral("!"));
    QCOMPARE(name->text(), shown_after + QLatin1Char('!'));
}

void EventPageTest::RefillAfterASwitchBelongsToTheCircleThatSaved()
{
    // Another circle the user owns, whose event comes after the save's answer.
    VLFavoGroup other = getest::DemoCircle(getest::kMemberCircle);
    // The demo user is only a member of circle 302. Setting the owner on this copy makes the form
    // open the editor for it.
    other.owner = GetCurrentUserInfo().id;
    GroupEventForm form;
    QVERIFY(getest::OpenEventPage(&form, getest::kOwnedCircle));
    const QPointer<GroupEventDetailForm> saving = form.detail_form();
    // Drops the opening GET for 301, so the lists of asked circles below start with the save.
    platform_->ClearRequests();
    // The save is answered after 2 seconds and the other circle's event after 4, so the refill for
    // 301 is asked for while 302 is still loading. The GET for 302 goes out first and takes this
    // single scripted answer.
    ScriptEventReply(platform_.get(), getest::kMemberCircle, 77, QStringLiteral("另一个圈的活动"), 4000);
    platform_->SetReply(QStringLiteral("POST"), kEventPath, 200, QByteArrayLiteral("{}"), {}, 2000);
    vltest::Edit(saving, "name_edit_")->setText(QStringLiteral("青禾教研年会（第二届）"));
    saving->submit_button()->click();
    QTRY_COMPARE(AskedCircles(platform_.get(), QStringLiteral("POST")), QStringList{QStringLiteral("301")});

    // Closed before the answer, and the other circle's event opened.
    vltest::Click(saving, "close_button_");
    // Passes the changed circle itself: the overload that takes an id would fetch the real owner
    // again and open the read-only page.
    QVERIFY(getest::OpenEventPage(&form, other));

    // The refill asked for the circle that saved; the other circle's pages
    // came in all the same, with its own event.
    QCOMPARE(AskedCircles(platform_.get(), QStringLiteral("GET")),
             (QStringList{QStringLiteral("302"), QStringLiteral("301")}));
    QTRY_VERIFY(!saving);
    GroupEventDetailForm* editor = form.detail_form();
    QCOMPARE(Child<QLabel>(editor, "title_label_")->text(), other.name + QStringLiteral(" 圈活动"));
    // The editor has to belong to 302 with the scripted name, although the refill for 301 was
    // asked for in between.
    QCOMPARE(editor->group_id(), getest::kMemberCircle);
    QCOMPARE(vltest::Edit(editor, "name_edit_")->text(), QStringLiteral("另一个圈的活动"));

    // Its save goes to its own circle with its own data.
    vltest::Edit(editor, "name_edit_")->setText(QStringLiteral("另一个圈的活动（改）"));
    editor->submit_button()->click();
    // Two in total: the earlier save for 301 and this one.
    QTRY_COMPARE(AskedCircles(platform_.get(), QStringLiteral("POST")).size(), 2);
    QCOMPARE(AskedCircles(platform_.get(), QStringLiteral("POST")).last(), QStringLiteral("302"));
    QCOMPARE(
        getest::RequestBodies(platform_.get(), kEventPath).last().value(QStringLiteral("name")).toString(),
        QStringLiteral("另一个圈的活动（改）"));
}

void EventPageTest::PagesSwitchAndCloseDisablesButtons()
{
    GroupEventForm form;
    QVERIFY(getest::OpenEventPage(&form, getest::kOwnedCircle));
    GroupEventDetailForm* editor = form.detail_form();
    QSignalSpy closed(&form, &GroupEventForm::CloseGroupEventForm);

    platform_->ClearRequests();
    // Showing the registrations also reloads the list, which is the single list request expected
    // below.
    editor->registrations_button()->click();
    QCOMPARE(form.currentWidget(), form.registered_form());
    QTRY_COMPARE(platform_->Requests(QStringLiteral("/kqgroup-event-register-info-list/")).size(), 1);
    vltest::Click(form.registered_form(), "back_button_");
    QCOMPARE(form.currentWidget(), editor);

    editor->registrations_button()->click();
    vltest::Click(form.registered_form(), "close_button_");
    QCOMPARE(closed.size(), 1);
    // Closing from the registration page also goes back to the editor and disables its buttons, so
    // nothing can be sent from a closed page.
    QCOMPARE(form.currentWidget(), editor);
    QVERIFY(!editor->submit_button()->isEnabled());
    QVERIFY(!editor->registrations_button()->isEnabled());

    // The next opening builds enabled buttons again.
    QVERIFY(getest::OpenEventPage(&form, getest::kOwnedCircle));
    QVERIFY(form.detail_form()->submit_button()->isEnabled());
    vltest::Click(form.detail_form(), "close_button_");
    // The same spy counts on, so this is the second close, this time from the editor itself.
    QCOMPARE(closed.size(), 2);
    QVERIFY(!form.detail_form()->submit_button()->isEnabled());
}

void EventPageTest::NetworkErrorKeepsThePages()
{
    GroupEventForm form;
    QVERIFY(getest::OpenEventPage(&form, getest::kOwnedCircle));
    GroupEventDetailForm* editor = form.detail_form();
    // Set only after the first load succeeded, so that there are filled pages to keep.
    platform_->SetReply(QStringLiteral("GET"), kEventPath, 500, "{}");
    // OpenEventPage would not fit here: it waits for a page change, and the point is that none
    // happens.
    form.LoadGroupEvent();
    QTRY_VERIFY(!MessageBoxForm::ShownBoxes().isEmpty());
    QCOMPARE(MessageBoxForm::ShownBoxes().last().text, QStringLiteral("请检查网络状况"));
    QCOMPARE(form.detail_form(), editor);
    QCOMPARE(vltest::Edit(editor, "name_edit_")->text(), QStringLiteral("青禾教研年会"));
}

void EventPageTest::OverlayOpensItForTheCurrentCircle()
{
    QWidget window;
    window.resize(1280, 800);
    auto* overlay = new MainFormStressForm(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    VLFavo favo;
    favo.entity = getest::DemoCircle(getest::kMemberCircle);
    // The overlay opens the event page for the circle it was last told about, so this has to come
    // before the button's slot.
    overlay->OnCurrentGroupInfoUpdated(favo, VLFavoGroupDetail());

    // The main window connects the circle page's event button to this slot.
    overlay->OnGroupEventButtonClicked();
    auto* form = qobject_cast<GroupEventForm*>(overlay->currentWidget());
    QVERIFY(form);
    QVERIFY(overlay->isVisible());
    // The event page is on show at once, but its content waits for the platform's answer.
    QTRY_VERIFY(form->info_page());
    QCOMPARE(Child<QLineEdit>(form->info_page(), "info_name_edit_")->text(),
             QStringLiteral("高一年级家长开放日"));

    vltest::Click(form->info_page(), "info_confirm_button_");
    // Confirming the read-only page closes it, which hides the overlay and leaves no page on its
    // stack.
    QVERIFY(!overlay->isVisible());
    QVERIFY(overlay->PageStack().isEmpty());
}
