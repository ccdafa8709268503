/*
 * Checks the registration list and its editor window: paging, search, ticks, deletion, payment
 * display and updates. Tests that need the platform open a ListPage, which fetches the owned
 * event, shows the form and reloads the rows; the others hand an event or a registration straight
 * to the widget. Rows are addressed by their sequence number, which counts through the whole list
 * across pages and searches. RegisterInfoListUpdated marks the end of a reload, after which the
 * tests look their rows up again.
 */
#include "RegistrationListTest.h"

#include "GroupEventTestSupport.h"
#include "ScopedIdleBound.h"
#include "ScopedTimeZone.h"
#include "WidgetHelpers.h"
#include "groupevent/DeleteConfirmWindow.h"
#include "groupevent/GroupEventRegisterInfoItemForm.h"
#include "groupevent/GroupEventRegisteredForm.h"
#include "groupevent/RegistrationEditorWindow.h"
#include "widgets/MessageBoxForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using vltest::Child;

namespace {

// The list is read through the first path; the other two take the changes. The tests count
// requests per path to show that something was sent once or not at all.
const QString kListPath = QStringLiteral("/kqgroup-event-register-info-list/");
const QString kUpdatePath = QStringLiteral("/kqgroup-event-register-info/");
const QString kDeletePath = QStringLiteral("/kqgroup-event-register-info/delete/");

QString CellText(const GroupEventRegisterInfoItemForm* row, const char* name)
{
    return Child<QLabel>(row, name)->text();
}

// The numbers of the rows the page shows, in order.
QStringList ShownSequences(const GroupEventRegisteredForm& form)
{
    // isHidden() tells whether the row itself was hidden by paging or searching. isVisible() would
    // also depend on the window around it being shown.
    QStringList sequences;
    for (const GroupEventRegisterInfoItemForm* row : form.item_forms()) {
        if (!row->isHidden())
            sequences.append(CellText(row, "sequence_label_"));
    }
    return sequences;
}

// Waits for the list's next rebuild from the platform.
bool Reload(GroupEventRegisteredForm* form)
{
    // The spy exists before the request is sent, so the signal cannot be missed. The result is
    // false when no rebuild came within 10 seconds.
    QSignalSpy updated(form, &GroupEventRegisteredForm::RegisterInfoListUpdated);
    form->onUpdateRegisterInfoList();
    return updated.wait(10000);
}

// The owned event's registration list, shown and loaded from the platform.
struct ListPage {
    // The form lives as long as the test's ListPage. Open() has to succeed before rows are used;
    // until then the form has no event.
    GroupEventRegisteredForm form;
    bool Open()
    {
        // The event comes first because it tells the form which circle to reload. The chain below
        // stops at the first step that fails.
        form.SetGroupEvent(getest::FetchEvent(getest::kOwnedCircle));
        return getest::ShowPage(&form) && Reload(&form);
    }
};

// Sequence numbers start at 1 and the row list at 0. Hidden rows count as well, but the number has
// to lie between 1 and the size of the list.
GroupEventRegisterInfoItemForm* RowOfSequence(const GroupEventRegisteredForm& form, int sequence)
{
    return form.item_forms().at(sequence - 1);
}

}  // namespace

void RegistrationListTest::initTestCase()
{
    // A first start for the whole class; init() restarts this same platform before each test.
    platform_ = getest::StartDemoAndLogIn();
    QVERIFY(platform_);
}

void RegistrationListTest::init()
{
    // Deletes and updates change the demo's data: every test starts afresh.
    QVERIFY(platform_->Restart());
    QVERIFY(getest::LogInDemoUser());
    MessageBoxForm::ResetSeam();
    // Comes last because the login above has left requests of its own in the record.
    platform_->ClearRequests();
}

void RegistrationListTest::cleanupTestCase()
{
    platform_.reset();
}

void RegistrationListTest::PagingAndStrip()
{
    ListPage page;
    QVERIFY(page.Open());
    GroupEventRegisteredForm& form = page.form;
    QCOMPARE(form.item_forms().size(), getest::kOwnedRegistrations);
    // 53 registrations at 8 rows a page fill 6 pages with 48 rows and leave 5 for a seventh.
    QCOMPARE(form.page_count(), 7);
    QCOMPARE(form.PageStripTexts().join(QLatin1Char(' ')), QStringLiteral("1 2 3 4 ... 7"));
    QCOMPARE(ShownSequences(form), QStringList({"1", "2", "3", "4", "5", "6", "7", "8"}));

    // Page 4 starts at row 3 * 8 + 1 = 25. Its strip keeps the first and last page and the direct
    // neighbours 3 and 5, with dots for what lies between.
    form.ShowPage(4);
    QCOMPARE(form.PageStripTexts().join(QLatin1Char(' ')), QStringLiteral("1 ... 3 4 5 ... 7"));
    QCOMPARE(ShownSequences(form).first(), QStringLiteral("25"));
    QCOMPARE(ShownSequences(form).size(), 8);
    // The current page's button is marked, and its number buttons page.
    QPushButton* five = nullptr;
    // The number buttons share one object name, so they are told apart by their text.
    for (QPushButton* button : form.findChildren<QPushButton*>(QStringLiteral("PageNumber"))) {
        if (button->text() == QStringLiteral("4"))
            QVERIFY(button->styleSheet().contains(QStringLiteral("#216ae9")));
        // Only remembered here. Clicking inside the loop would change the strip while its buttons
        // are still being walked through.
        if (button->text() == QStringLiteral("5"))
            five = button;
    }
    QVERIFY(five);
    five->click();
    QCOMPARE(form.current_page(), 5);
    QCOMPARE(form.PageStripTexts().join(QLatin1Char(' ')), QStringLiteral("1 ... 4 5 6 7"));
    form.ShowPage(7);
    // The last page holds the remaining 5 rows, 49 to 53.
    QCOMPARE(ShownSequences(form), QStringList({"49", "50", "51", "52", "53"}));
    // Stripes follow the shown rows.
    QVERIFY(RowOfSequence(form, 49)
                ->findChild<QPushButton*>(QStringLiteral("row_button_"))
                ->styleSheet()
                .contains(QStringLiteral("#ffffff")));
    // Row 50 is the second one on page 7, so it has the other stripe colour.
    QVERIFY(RowOfSequence(form, 50)
                ->findChild<QPushButton*>(QStringLiteral("row_button_"))
                ->styleSheet()
                .contains(QStringLiteral("#f8fbff")));
}

void RegistrationListTest::PageEditAndSteps_data()
{
    QTest::addColumn<int>("from");
    // Either one of the words "previous" and "next" or the text to type into the page input.
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("to");

    // Numbers outside the range are brought to the nearest page: 0 leads to page 1, and 99 to page
    // 7.
    QTest::newRow("jump to 0") << 3 << "0" << 1;
    QTest::newRow("jump beyond the last") << 3 << "99" << 7;
    QTest::newRow("jump to 6") << 1 << "6" << 6;
    // The step buttons stop at both ends and do not wrap around.
    QTest::newRow("previous on page 1") << 1 << "previous" << 1;
    QTest::newRow("next on the last page") << 7 << "next" << 7;
    QTest::newRow("next") << 2 << "next" << 3;
}

void RegistrationListTest::PageEditAndSteps()
{
    QFETCH(int, from);
    QFETCH(QString, action);
    QFETCH(int, to);
    ListPage page;
    QVERIFY(page.Open());
    GroupEventRegisteredForm& form = page.form;
    form.ShowPage(from);
    QLineEdit* page_edit = vltest::Edit(&form, "page_edit_");
    QPushButton* jump = vltest::Button(&form, "jump_button_");
    // With an empty page input there is nothing to jump to, so the button starts disabled.
    QVERIFY(!jump->isEnabled());
    if (action == QStringLiteral("previous")) {
        vltest::Click(&form, "previous_page_button_");
    } else if (action == QStringLiteral("next")) {
        vltest::Click(&form, "next_page_button_");
    } else {
        page_edit->setFocus();
        // Sent as key presses, so the input handles the text as it would a user's typing.
        vltest::Type(page_edit, action);
        QVERIFY(jump->isEnabled());
        QTest::mouseClick(jump, Qt::LeftButton);
        // A jump empties the input, which disables the button again until something new is typed.
        QVERIFY(page_edit->text().isEmpty());
        QVERIFY(!jump->isEnabled());
    }
    QCOMPARE(form.current_page(), to);
}

void RegistrationListTest::SearchNarrowsTheRows()
{
    ListPage page;
    QVERIFY(page.Open());
    GroupEventRegisteredForm& form = page.form;
    QLineEdit* search = vltest::Edit(&form, "search_edit_");

    // The rows are read right after the text is set, so the search has to take effect at once,
    // without a button or a reload.
    search->setText(QStringLiteral("未缴费"));
    const QStringList unpaid = ShownSequences(form);
    QVERIFY(!unpaid.isEmpty());
    // A row is looked up by its sequence number, which still works while other rows are hidden by
    // the search.
    for (const QString& sequence : unpaid)
        QCOMPARE(CellText(RowOfSequence(form, sequence.toInt()), "payment_label_"), QStringLiteral("未缴费"));
    // Rows keep their number in the whole list.
    QVERIFY(unpaid.first().toInt() > 1);

    // Extra fields and the e-mail are searched too; keywords are expressions.
    search->setText(QStringLiteral("^member1[0-9]@"));
    // The expression matches member10 to member19. These ten rows make two pages, and the first
    // one shows eight of them.
    QCOMPARE(ShownSequences(form), QStringList({"10", "11", "12", "13", "14", "15", "16", "17"}));
    QCOMPARE(form.page_count(), 2);
    search->setText(QStringLiteral("城南小学"));
    QVERIFY(!ShownSequences(form).isEmpty());

    // A lone bracket is not a valid expression. It has to match nothing, and an empty result still
    // counts as one page.
    search->setText(QStringLiteral("("));
    QVERIFY(ShownSequences(form).isEmpty());
    QCOMPARE(form.page_count(), 1);
    QCOMPARE(form.PageStripTexts(), QStringList({"1"}));

    // Clearing the search brings back all 53 rows on 7 pages and starts at page 1.
    search->clear();
    QCOMPARE(form.current_page(), 1);
    QCOMPARE(ShownSequences(form).size(), 8);
    QCOMPARE(form.page_count(), 7);
}

void RegistrationListTest::TicksSurvivePagesAndBatchDeleteDeletesThem()
{
    ListPage page;
    QVERIFY(page.Open());
    GroupEventRegisteredForm& form = page.form;
    auto* select_all = Child<QCheckBox>(&form, "select_all_check_box_");
    QPushButton* batch_delete = vltest::Button(&form, "batch_delete_button_");
    QVERIFY(!batch_delete->isVisible());

    // Ticking every row of page 1 one by one ticks the select-all box.
    for (int sequence = 1; sequence <= 8; ++sequence) {
        // Checked before each click, so the box has to stay off until the eighth row is ticked.
        QVERIFY(!select_all->isChecked());
        // Clicks the row itself and not its check box: the whole row works as the tick.
        QTest::mouseClick(
            RowOfSequence(form, sequence)->findChild<QPushButton*>(QStringLiteral("row_button_")),
            Qt::LeftButton);
    }
    QVERIFY(select_all->isChecked());
    QVERIFY(batch_delete->isVisible());
    // One missing tick is enough to clear the select-all box. The second click below restores the
    // eight ticks.
    RowOfSequence(form, 3)->check_box()->click();
    QVERIFY(!select_all->isChecked());
    RowOfSequence(form, 3)->check_box()->click();

    // The select-all box speaks for the page shown. Nothing is ticked on page 2 yet, so it goes
    // off although page 1 is fully ticked.
    form.ShowPage(2);
    QVERIFY(!select_all->isChecked());
    select_all->click();
    // Eight rows from page 1 and eight from page 2: select-all adds to the ticks of other pages.
    QCOMPARE(form.selected_rows().size(), 16);
    form.ShowPage(1);
    QVERIFY(select_all->isChecked());
    QVERIFY(RowOfSequence(form, 1)->check_box()->isChecked());
    // A search leaves the ticks alone.
    vltest::Edit(&form, "search_edit_")->setText(QStringLiteral("member5"));
    vltest::Edit(&form, "search_edit_")->clear();
    QCOMPARE(form.selected_rows().size(), 16);

    // The selected rows are positions in the registration list. Their ids have to be collected
    // now, because after the deletion the same positions belong to other registrations.
    QList<int> ids;
    const VLGroupEvent event = getest::FetchEvent(getest::kOwnedCircle);
    for (int row : form.selected_rows())
        ids.append(event.register_info.at(row).toObject().value(QStringLiteral("id")).toInt());

    // Cancelled first: nothing is sent.
    batch_delete->click();
    QVERIFY(form.delete_confirm_window());
    QCOMPARE(Child<QLabel>(form.delete_confirm_window(), "delete_confirm_message_label_")->text(),
             QStringLiteral("确定删除16个项？"));
    vltest::Click(form.delete_confirm_window(), "delete_cancel_button_");
    // The window may go only once events are handled, so the test waits for it and then opens a
    // new one.
    QTRY_VERIFY(!form.delete_confirm_window());
    QVERIFY(platform_->Requests(kDeletePath).isEmpty());

    batch_delete->click();
    // Created before the confirmation, so the reload that follows the deletion is not missed.
    QSignalSpy updated(&form, &GroupEventRegisteredForm::RegisterInfoListUpdated);
    vltest::Click(form.delete_confirm_window(), "delete_confirm_button_");
    QVERIFY(updated.wait(10000));
    const QList<QJsonObject> deletes = getest::RequestBodies(platform_.get(), kDeletePath);
    // All 16 registrations go out in a single request, with their ids in the order of the rows.
    QCOMPARE(deletes.size(), 1);
    QJsonArray expected;
    for (int id : ids)
        expected.append(id);
    QCOMPARE(deletes.first().value(QStringLiteral("id")).toArray(), expected);
    QCOMPARE(platform_->Requests(kDeletePath).first().raw_query, QStringLiteral("group=301"));
    // 53 - 16 = 37 rows are left, and no tick may carry over to the rows that moved up.
    QCOMPARE(form.item_forms().size(), getest::kOwnedRegistrations - 16);
    QVERIFY(form.selected_rows().isEmpty());
    QVERIFY(!batch_delete->isVisible());
    QCOMPARE(form.current_page(), 1);
    // Rows 1 to 16 are gone, so the registration that was at position 16, the seventeenth, is now
    // the first.
    QCOMPARE(CellText(RowOfSequence(form, 1), "name_label_"),
             event.register_info.at(16).toObject().value(QStringLiteral("realname")).toString());
}

void RegistrationListTest::InterleavedReloadsAddRowsOnce()
{
    ListPage page;
    QVERIFY(page.Open());
    GroupEventRegisteredForm& form = page.form;
    // Both reloads are asked before either is answered.
    platform_->SetHeldReply(
        QStringLiteral("GET"), kListPath, 200,
        QJsonObject{{"register_info", getest::FetchEvent(getest::kOwnedCircle).register_info}}, 2);
    // Also forgets the list request that Open() made, so the count of two below covers only the
    // two reloads.
    platform_->ClearRequests();
    QSignalSpy updated(&form, &GroupEventRegisteredForm::RegisterInfoListUpdated);
    form.onUpdateRegisterInfoList();
    form.onUpdateRegisterInfoList();
    // Both requests have arrived and both answers are held back, which makes the overlap certain
    // and not a matter of timing.
    QTRY_COMPARE_WITH_TIMEOUT(platform_->Requests(kListPath).size(), 2, 20000);
    QCOMPARE(updated.size(), 0);
    QCOMPARE(platform_->ReleaseHeldReplies(QStringLiteral("GET"), kListPath), 2);
    // Two answers come in, but only one may rebuild the list. The wait of one second below would
    // catch a second rebuild.
    QTRY_COMPARE_WITH_TIMEOUT(updated.size(), 1, 20000);
    QVERIFY(!QTest::qWaitFor([&]() { return updated.size() > 1; }, 1000));
    QCOMPARE(form.item_forms().size(), getest::kOwnedRegistrations);
    // Counts the row widgets below the form, so rows added twice or left over are found even when
    // item_forms() no longer lists them.
    QCOMPARE(form.findChildren<GroupEventRegisterInfoItemForm*>().size(), getest::kOwnedRegistrations);
}

void RegistrationListTest::RowsShowPaymentAndLocalDate()
{
    // In this zone 23:30 UTC on 6 May is 07:30 on 7 May, so the first registration has to show the
    // next day's date.
    const vltest::ScopedTimeZone time_zone("Asia/Shanghai");
    GroupEventRegisteredForm form;
    VLGroupEvent event;
    event.id = getest::kOwnedEventId;
    event.group = getest::kOwnedCircle;
    event.is_charged = true;
    event.register_identity = {QJsonObject{{"id", 1}, {"name", "教师"}}};
    const auto registration = [](int id, const char* at) {
        return QJsonObject{{"id", id}, {"realname", "王芳"}, {"register_at", at}, {"register_identity", 1}};
    };
    event.register_info = {registration(1, "2019-05-06T23:30:00Z"), registration(2, "2019-05-06T10:00:00Z"),
                           registration(3, "2019-05-06T10:00:00Z"), registration(4, "2019-05-06T10:00:00Z")};
    // The records cover four cases: paid in full, half paid, "100" against "100.00", and none for
    // registration 4. The third counts as paid, so amounts are compared as numbers and not as
    // text; the fourth shows "-".
    event.charge_info = {QJsonObject{{"register_info", 1}, {"paid", "100.00"}, {"total", "100.00"}},
                         QJsonObject{{"register_info", 2}, {"paid", "50.00"}, {"total", "100.00"}},
                         QJsonObject{{"register_info", 3}, {"paid", "100"}, {"total", "100.00"}}};
    form.SetGroupEvent(event);
    QCOMPARE(form.item_forms().size(), 4);
    QCOMPARE(CellText(form.item_forms().at(0), "register_time_label_"), QStringLiteral("2019-05-07"));
    QCOMPARE(CellText(form.item_forms().at(0), "identity_label_"), QStringLiteral("教师"));
    const QStringList states = {"已缴费", "未缴费", "已缴费", "-"};
    for (int row = 0; row < 4; ++row)
        QCOMPARE(CellText(form.item_forms().at(row), "payment_label_"), states.at(row));
    QVERIFY(Child<QLabel>(form.item_forms().at(0), "payment_label_")
                ->styleSheet()
                .contains(QStringLiteral("green")));
    QVERIFY(Child<QLabel>(form.item_forms().at(1), "payment_label_")
                ->styleSheet()
                .contains(QStringLiteral("red")));

    form.item_forms().at(0)->findChild<QPushButton*>(QStringLiteral("edit_button_"))->click();
    RegistrationEditorWindow* editor = form.item_forms().at(0)->editor();
    QVERIFY(editor);
    // The editor shows the local time of day too, where the row shows only the date.
    QCOMPARE(Child<QDateTimeEdit>(editor, "register_time_edit_")->dateTime(),
             QDateTime(QDate(2019, 5, 7), QTime(7, 30)));
    editor->close();
}

void RegistrationListTest::WithoutFeesNoPaymentIsShown()
{
    GroupEventRegisteredForm form;
    // Takes the demo event with its fees and turns off only the switch, so any charge records it
    // brings have to be ignored.
    VLGroupEvent event = getest::FetchEvent(getest::kOwnedCircle);
    event.is_charged = false;
    form.SetGroupEvent(event);
    for (const GroupEventRegisterInfoItemForm* row : form.item_forms())
        QCOMPARE(CellText(row, "payment_label_"), QStringLiteral("-"));
    // Without a charge record the editor has no identity, fee or invoice rows.
    form.item_forms().first()->findChild<QPushButton*>(QStringLiteral("edit_button_"))->click();
    RegistrationEditorWindow* editor = form.item_forms().first()->editor();
    // The identity chooser would be the combo box, so finding none means that row was left out.
    QVERIFY(!editor->findChild<QComboBox*>());
    QVERIFY(!editor->findChild<QLineEdit*>(QStringLiteral("total_input_")));
    editor->close();
}

void RegistrationListTest::EditorRowsFollowTheInvoiceType_data()
{
    QTest::addColumn<int>("invoice_type");
    QTest::addColumn<int>("read_only_rows");  // fee paid, type, then the invoice rows
    QTest::addColumn<QString>("type_text");

    // Fee paid and invoice type make 2 rows. An electronic invoice adds three more, which gives 5,
    // and a paper one also adds the address, which gives 6. An unknown type keeps the three
    // invoice rows but shows no type text.
    QTest::newRow("no invoice") << 1 << 2 << "不需要发票";
    QTest::newRow("electronic") << 2 << 5 << "电子发票";
    QTest::newRow("paper") << 3 << 6 << "纸质发票";
    QTest::newRow("unknown") << 0 << 5 << "";
}

void RegistrationListTest::EditorRowsFollowTheInvoiceType()
{
    QFETCH(int, invoice_type);
    QFETCH(int, read_only_rows);
    QFETCH(QString, type_text);
    // The extra fields arrive as JSON text inside a string. Only one of the two fields the event
    // asks for has a value here.
    const QJsonObject registration{
        {"id", 5}, {"realname", "李强"}, {"register_identity", 2}, {"other_info", R"({"学校": "城南小学"})"}};
    const QJsonObject charge{{"register_info", 5},
                             {"total", "100.00"},
                             {"paid", "20.00"},
                             {"invoice_type", invoice_type},
                             {"invoice_address", "学院路 37 号"}};
    const QJsonObject invoice{
        {"id", 9}, {"title", "城南小学"}, {"content", "会议费"}, {"taxpayer_id", "911101"}};
    const QJsonArray identities = {QJsonObject{{"id", 1}, {"name", "教师"}},
                                   QJsonObject{{"id", 2}, {"name", "学生"}}};
    // Built directly from its data, so neither the list page nor the platform takes part.
    RegistrationEditorWindow editor(registration, charge, invoice, identities,
                                    {QJsonObject{{"name", "学校"}}, QJsonObject{{"name", "年级"}}});
    // findChildren returns the inputs in the order they were added, which the positions below rely
    // on: fee paid first, then the type, and the address last.
    const QList<QLineEdit*> read_only = editor.findChildren<QLineEdit*>(QStringLiteral("read_only_input_"));
    QCOMPARE(read_only.size(), read_only_rows);
    QCOMPARE(read_only.at(0)->text(), QStringLiteral("20.00"));
    QCOMPARE(read_only.at(1)->text(), type_text);
    if (invoice_type == 3)
        QCOMPARE(read_only.last()->text(), QStringLiteral("学院路 37 号"));
    // The registration carries identity id 2, and the chooser has to show the name that belongs to
    // this id.
    QCOMPARE(Child<QComboBox>(&editor, "identity_chooser_")->currentText(), QStringLiteral("学生"));
    const QList<QLineEdit*> extra = editor.findChildren<QLineEdit*>(QStringLiteral("extra_field_input_"));
    QCOMPARE(extra.size(), 2);
    QCOMPARE(extra.at(0)->text(), QStringLiteral("城南小学"));
    // The second field has no stored value, so its input is there but empty.
    QVERIFY(extra.at(1)->text().isEmpty());
    QVERIFY(!editor.is_modified());
}

void RegistrationListTest::EditorSendsTheUpdateAndTheRowShowsIt()
{
    ListPage page;
    QVERIFY(page.Open());
    GroupEventRegisteredForm& form = page.form;
    // Row 10 lies on page 2, which holds rows 9 to 16.
    form.ShowPage(2);
    GroupEventRegisterInfoItemForm* row = RowOfSequence(form, 10);
    // Kept from before the change: the fields the test leaves alone must be sent back with exactly
    // these values.
    const QJsonObject before = getest::FetchEvent(getest::kOwnedCircle).register_info.at(9).toObject();
    row->findChild<QPushButton*>(QStringLiteral("edit_button_"))->click();
    QPointer<RegistrationEditorWindow> editor = row->editor();
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    // focusWidget() names the input that holds the focus within this window, even if the window is
    // not the active one.
    QCOMPARE(editor->focusWidget(), vltest::Edit(editor, "name_input_"));

    // The spaces around the name must be gone in the request, which is compared with the bare name
    // below.
    vltest::Edit(editor, "name_input_")->setText(QStringLiteral(" 新名字 "));
    // Position 1 is the second extra field, 年级; the first keeps its value and must be sent along
    // unchanged.
    editor->findChildren<QLineEdit*>(QStringLiteral("extra_field_input_"))
        .at(1)
        ->setText(QStringLiteral("高三"));
    QSignalSpy updated(&form, &GroupEventRegisteredForm::RegisterInfoListUpdated);
    vltest::Click(editor, "editor_confirm_button_");
    QVERIFY(updated.wait(10000));
    QCOMPARE(MessageBoxForm::ShownBoxes().last().text, QStringLiteral("修改成功！"));
    // After a successful update the editor closes itself, which turns the guarded pointer null.
    QTRY_VERIFY(!editor);

    const QList<QJsonObject> updates = getest::RequestBodies(platform_.get(), kUpdatePath);
    QCOMPARE(updates.size(), 1);
    QCOMPARE(platform_->Requests(kUpdatePath).first().raw_query, QStringLiteral("group=301"));
    // The platform delivers the extra fields as JSON text, but the update sends them as an object,
    // so the old text is parsed for the comparison.
    const QJsonObject other_info =
        QJsonDocument::fromJson(before.value(QStringLiteral("other_info")).toString().toUtf8()).object();
    // Registration 10 has no charge record in the demo.
    QCOMPARE(updates.first(),
             (QJsonObject{{"id", before.value(QStringLiteral("id"))},
                          {"realname", "新名字"},
                          {"phone", before.value(QStringLiteral("phone"))},
                          {"email", before.value(QStringLiteral("email"))},
                          {"other_info",
                           QJsonObject{{"学校", other_info.value(QStringLiteral("学校"))}, {"年级", "高三"}}},
                          {"register_identity", ""}}));
    // The reloaded list keeps the page and shows the change.
    QCOMPARE(form.current_page(), 2);
    QCOMPARE(CellText(RowOfSequence(form, 10), "name_label_"), QStringLiteral("新名字"));

    // With a charge record the identity and the fee due are sent too.
    RowOfSequence(form, 11)->findChild<QPushButton*>(QStringLiteral("edit_button_"))->click();
    editor = RowOfSequence(form, 11)->editor();
    // Entry 0 is 教师 with the id 1. The request has to carry this id, not the entry's position or
    // name.
    Child<QComboBox>(editor, "identity_chooser_")->setCurrentIndex(0);
    vltest::Edit(editor, "total_input_")->setText(QStringLiteral("240.00"));
    vltest::Click(editor, "editor_confirm_button_");
    // The spy from the first update is used again; wait() returns true only for a new signal.
    QVERIFY(updated.wait(10000));
    const QJsonObject charged = getest::RequestBodies(platform_.get(), kUpdatePath).last();
    QCOMPARE(charged.value(QStringLiteral("register_identity")), QJsonValue(1));
    // The fee due is sent as the text that was typed, so "240.00" keeps its decimals.
    QCOMPARE(charged.value(QStringLiteral("total")), QJsonValue(QStringLiteral("240.00")));
    QCOMPARE(CellText(RowOfSequence(form, 11), "identity_label_"), QStringLiteral("教师"));
}

void RegistrationListTest::FailedUpdateKeepsTheEditor_data()
{
    QTest::addColumn<bool>("silent");
    QTest::newRow("refused") << false;
    QTest::newRow("silent past the idle bound") << true;
}

void RegistrationListTest::FailedUpdateKeepsTheEditor()
{
    QFETCH(bool, silent);
    // Shortens the wait for a silent server to one second, so that the hanging case fails soon
    // enough for the test's own limit of 10 seconds.
    const vltest::ScopedIdleBound bound(1000);
    // Only the update path is scripted. Opening the list uses other paths and works as usual in
    // both cases.
    if (silent)
        platform_->SetHangingReply(QStringLiteral("POST"), kUpdatePath);
    else
        platform_->SetReply(QStringLiteral("POST"), kUpdatePath, 500, QByteArrayLiteral("{}"));
    ListPage page;
    QVERIFY(page.Open());
    GroupEventRegisterInfoItemForm* row = RowOfSequence(page.form, 1);
    row->findChild<QPushButton*>(QStringLiteral("edit_button_"))->click();
    QPointer<RegistrationEditorWindow> editor = row->editor();
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    vltest::Edit(editor, "name_input_")->setText(QStringLiteral("改不了的名字"));
    QPushButton* confirm = vltest::Button(editor, "editor_confirm_button_");
    vltest::Click(editor, "editor_confirm_button_");
    // While the update is on its way, a second click must not send it again.
    QVERIFY(!confirm->isEnabled());
    // The failure is told; the editor stays with its input, ready for another try.
    QTRY_VERIFY_WITH_TIMEOUT(!MessageBoxForm::ShownBoxes().isEmpty(), 10000);
    QCOMPARE(MessageBoxForm::ShownBoxes().last().text, QStringLiteral("请检查网络状况"));
    // The guarded pointer would be null if the failure had destroyed the editor.
    QVERIFY(editor);
    QVERIFY(confirm->isEnabled());
    QCOMPARE(vltest::Edit(editor, "name_input_")->text(), QStringLiteral("改不了的名字"));
    editor->close();
}

void RegistrationListTest::EditorChecksAndUnchangedCloses()
{
    ListPage page;
    QVERIFY(page.Open());
    GroupEventRegisterInfoItemForm* row = RowOfSequence(page.form, 1);
    row->findChild<QPushButton*>(QStringLiteral("edit_button_"))->click();
    RegistrationEditorWindow* editor = row->editor();
    // Nothing was changed, so confirming just closes the window. That no update was sent is
    // checked at the end of the test.
    vltest::Click(editor, "editor_confirm_button_");
    QTRY_VERIFY(!row->editor());

    row->findChild<QPushButton*>(QStringLiteral("edit_button_"))->click();
    editor = row->editor();
    QLineEdit* phone = vltest::Edit(editor, "phone_input_");
    phone->clear();
    // Two inputs are empty now, since a name made of spaces counts as empty. The name comes before
    // the phone and is the one to be marked.
    vltest::Edit(editor, "name_input_")->setText(QStringLiteral("   "));
    vltest::Click(editor, "editor_confirm_button_");
    // Only the first empty input is marked: the name of spaces.
    QVERIFY(vltest::Edit(editor, "name_input_")->styleSheet().contains(QStringLiteral("border-color:red")));
    QVERIFY(!phone->styleSheet().contains(QStringLiteral("border-color:red")));
    vltest::Edit(editor, "name_input_")->setText(QStringLiteral("王芳"));
    // Entering a name takes the red mark away at once, without another confirmation.
    QVERIFY(!vltest::Edit(editor, "name_input_")->styleSheet().contains(QStringLiteral("border-color:red")));
    // With the name filled in, the check gets as far as the phone, which is still empty.
    vltest::Click(editor, "editor_confirm_button_");
    QVERIFY(phone->styleSheet().contains(QStringLiteral("border-color:red")));
    // A failed check sends nothing, so the button has to stay usable for the next try.
    QVERIFY(vltest::Button(editor, "editor_confirm_button_")->isEnabled());
    // The record goes back to the start of the test, so this covers the unchanged close as well as
    // both failed checks.
    QVERIFY(!QTest::qWaitFor([&]() { return !platform_->Requests(kUpdatePath).isEmpty(); }, 300));
    editor->close();
}

void RegistrationListTest::RowDeleteAsksAndDeletes()
{
    ListPage page;
    QVERIFY(page.Open());
    GroupEventRegisteredForm& form = page.form;
    form.ShowPage(7);
    GroupEventRegisterInfoItemForm* row = RowOfSequence(form, 53);
    row->findChild<QPushButton*>(QStringLiteral("delete_button_"))->click();
    DeleteConfirmWindow* confirmation = nullptr;
    // The row's confirmation is a window of its own, so it is searched for among the application's
    // top-level windows.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<DeleteConfirmWindow*>(window))
            confirmation = found;
    }
    QVERIFY(confirmation);
    // A single row gets a question without a number, unlike the batch deletion, which names how
    // many items go.
    QCOMPARE(Child<QLabel>(confirmation, "delete_confirm_message_label_")->text(),
             QStringLiteral("确定执行删除操作？"));
    QSignalSpy updated(&form, &GroupEventRegisteredForm::RegisterInfoListUpdated);
    vltest::Click(confirmation, "delete_confirm_button_");
    QVERIFY(updated.wait(10000));
    QCOMPARE(form.item_forms().size(), getest::kOwnedRegistrations - 1);
    // The last page became shorter: the page shown is the new last one.
    QCOMPARE(form.current_page(), 7);
    // 52 rows still need seven pages: 6 * 8 = 48, which leaves 4 for the last one.
    QCOMPARE(ShownSequences(form).size(), 4);
}
