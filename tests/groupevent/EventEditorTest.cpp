/*
 * Drives the event editor page through its widgets and checks what it shows and what it sends to a
 * fake platform. Most tests show a fresh page, fill or click fields found by object name, and then
 * read the requests the platform recorded, the message boxes that were asked for, or the page's
 * own state. The platform and its login are shared by the whole class, while replies, requests and
 * boxes are reset before each test. Abbreviations are checked by the server in the background, so
 * tests that save wait for is_abbr_accepted() before they press the submit button.
 */
#include "EventEditorTest.h"

#include "GroupEventTestSupport.h"
#include "OwnScreen.h"
#include "ScopedTimeZone.h"
#include "WidgetHelpers.h"
#include "common/ServerSettings.h"
#include "groupevent/GroupEventDetailForm.h"
#include "groupevent/LineEditWithId.h"
#include "widgets/MessageBoxForm.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTimeEdit>
#include <QDesktopServices>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

using vltest::Child;

namespace {

const QString kEventPath = QStringLiteral("/kqgroup-event/");
const QString kAbbrCheckPath = QStringLiteral("/kqgroup-event-abbr-used-check/");

// Rows of a list share one object name, so the tests tell them apart by position: first() is the
// row the page starts with, last() the one added most recently.
QList<LineEditWithId*> EditsNamed(const QWidget* form, const char* name)
{
    return form->findChildren<LineEditWithId*>(QLatin1String(name));
}

// The visible rows' remove buttons of the identity list.
QList<QPushButton*> IdentityRemoveButtons(const QWidget* form)
{
    // The search starts at the identity list because the extra-field and invoice rows use the same
    // name for their remove buttons.
    return Child<QWidget>(form, "identity_rows_")
        ->findChildren<QPushButton*>(QStringLiteral("row_remove_button_"));
}

// Looks for this exact spelling in the widget's own style sheet; a border inherited from a
// parent's sheet, or one written with a space after the colon, would not be seen.
bool HasRedBorder(const QWidget* widget)
{
    return widget->styleSheet().contains(QStringLiteral("border-color:red"));
}

// A page ready to post a new event for the owned circle.
void FillNewEvent(GroupEventDetailForm* form, const QString& abbr)
{
    // The times keep the page's defaults. Setting a well-formed abbreviation starts a server
    // check, so the page is ready to save only once is_abbr_accepted() turns true.
    form->set_group_id(getest::kOwnedCircle);
    vltest::Edit(form, "name_edit_")->setText(QStringLiteral("新学期开学典礼"));
    Child<QTextEdit>(form, "description_edit_")->setPlainText(QStringLiteral("全体师生参加"));
    vltest::Edit(form, "abbr_edit_")->setText(abbr);
}

}  // namespace

void EventEditorTest::initTestCase()
{
    platform_ = getest::StartDemoAndLogIn();
    QVERIFY(platform_);
}

// Qt Test calls this before every test function and every data row. Without it, checks such as
// "exactly one request" would also count what earlier rows had sent.
void EventEditorTest::init()
{
    MessageBoxForm::ResetSeam();
    platform_->ClearReplies();
    platform_->ClearRequests();
}

void EventEditorTest::cleanupTestCase()
{
    platform_.reset();
}

void EventEditorTest::NewEditorHasNoFees()
{
    // The page has to be shown first: isVisible() is false for every child of a hidden window, so
    // the checks for hidden parts would pass without proving anything.
    GroupEventDetailForm form;
    QVERIFY(getest::ShowPage(&form));
    QVERIFY(Child<QRadioButton>(&form, "fee_no_button_")->isChecked());
    QVERIFY(!Child<QWidget>(&form, "identity_block_")->isVisible());
    QVERIFY(!Child<QWidget>(&form, "invoice_section_")->isVisible());
    QVERIFY(!Child<QWidget>(&form, "early_bird_yes_button_")->isVisible());
    QVERIFY(!form.registrations_button()->isVisible());
    QCOMPARE(form.submit_button()->text(), QStringLiteral("创建活动"));
    // One identity row that cannot be removed.
    QCOMPARE(EditsNamed(&form, "identity_name_edit_").size(), 1);
    QVERIFY(IdentityRemoveButtons(&form).isEmpty());
    QVERIFY(!form.is_modified());
}

void EventEditorTest::FeeSwitchesAndEarlyBirdColumn()
{
    GroupEventDetailForm form;
    QVERIFY(getest::ShowPage(&form));
    // A real mouse click, placed near the left edge because a radio button reacts only on its
    // indicator and text, not on blank space to their right. The later switches call click(),
    // which needs no position.
    QTest::mouseClick(Child<QRadioButton>(&form, "fee_yes_button_"), Qt::LeftButton, {}, QPoint(10, 17));
    QVERIFY(Child<QWidget>(&form, "identity_block_")->isVisible());
    QVERIFY(Child<QWidget>(&form, "invoice_section_")->isVisible());
    QVERIFY(Child<QWidget>(&form, "early_bird_no_button_")->isVisible());
    QVERIFY(!Child<QWidget>(&form, "discount_before_edit_")->isVisible());

    // A row added without early-bird prices has no early-bird price and its
    // remove button beside the price.
    vltest::Click(&form, "identity_add_button_");
    // Two rows but one button, since the first row cannot be removed.
    QCOMPARE(IdentityRemoveButtons(&form).size(), 1);
    QPushButton* remove = IdentityRemoveButtons(&form).first();
    QCOMPARE(remove->x(), 240);
    QVERIFY(!EditsNamed(&form, "identity_discount_price_edit_").last()->isVisible());
    QCOMPARE(vltest::Button(&form, "identity_add_button_")->width(), 220);

    Child<QRadioButton>(&form, "early_bird_yes_button_")->click();
    QVERIFY(Child<QWidget>(&form, "discount_before_edit_")->isVisible());
    for (LineEditWithId* edit : EditsNamed(&form, "identity_discount_price_edit_"))
        QVERIFY(edit->isVisible());
    // The same button is followed through the switches, so existing rows are moved and not built
    // anew. Early-bird prices push it from 240 to 348 to make room for the second price edit.
    QCOMPARE(remove->x(), 348);
    QCOMPARE(vltest::Button(&form, "identity_add_button_")->width(), 340);

    Child<QRadioButton>(&form, "early_bird_no_button_")->click();
    // Switching back puts the button at 230, not at the 240 of a row added while early-bird prices
    // were off. The two positions are checked separately, so a change to one layout path does not
    // show in the other.
    QCOMPARE(remove->x(), 230);

    // Fees off also switches early-bird prices off.
    Child<QRadioButton>(&form, "early_bird_yes_button_")->click();
    Child<QRadioButton>(&form, "fee_no_button_")->click();
    QVERIFY(Child<QRadioButton>(&form, "early_bird_no_button_")->isChecked());
    QVERIFY(!Child<QWidget>(&form, "discount_before_edit_")->isVisible());
    QVERIFY(!Child<QWidget>(&form, "identity_block_")->isVisible());
}

void EventEditorTest::RowListsChangeTheirPanels()
{
    GroupEventDetailForm form;
    QVERIFY(getest::ShowPage(&form));
    QWidget* left = Child<QWidget>(&form, "left_panel_");
    QWidget* right = Child<QWidget>(&form, "right_panel_");
    const int left_height = left->height();
    const int right_height = right->height();

    vltest::Click(&form, "identity_add_button_");
    vltest::Click(&form, "identity_add_button_");
    // Each identity row adds 45 px, so two make 90. Fees are still off at this point, and the
    // panel grows all the same.
    QCOMPARE(left->height(), left_height + 90);
    // focusWidget() names the child that last took the focus inside the form, so this holds even
    // when the window is not the active one.
    QCOMPARE(form.focusWidget(), EditsNamed(&form, "identity_name_edit_").last());
    vltest::Click(&form, "other_info_add_button_");
    vltest::Click(&form, "invoice_add_button_");
    // One extra field and one invoice item at 50 px each. Adding blank rows is not yet a change
    // worth saving, as the next check shows.
    QCOMPARE(right->height(), right_height + 100);
    QVERIFY(!form.is_modified());

    // Removing even an empty row is a change; the first identity row stays.
    for (QPushButton* remove : IdentityRemoveButtons(&form))
        remove->click();
    QVERIFY(form.is_modified());
    QCOMPARE(left->height(), left_height);
    // No event loop runs between the clicks and this count, so a removed row that was still a
    // named child awaiting deleteLater() would be counted as well.
    QCOMPARE(EditsNamed(&form, "identity_name_edit_").size(), 1);
    QList<QPushButton*> item_removes = Child<QWidget>(&form, "right_panel_")
                                           ->findChildren<QPushButton*>(QStringLiteral("row_remove_button_"));
    QCOMPARE(item_removes.size(), 2);
    // Only one of the two 50 px rows goes, so the panel stays 50 px above its first height.
    item_removes.first()->click();
    QCOMPARE(right->height(), right_height + 50);
}

void EventEditorTest::PriceEditsTakeAmountsOnly_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");

    QTest::newRow("amount") << "128.5"
                            << "128.5";
    QTest::newRow("minus sign") << "-5"
                                << "5";
    QTest::newRow("third decimal") << "9.999"
                                   << "9.99";
    QTest::newRow("letters") << "12ab"
                             << "12";
}

void EventEditorTest::PriceEditsTakeAmountsOnly()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    GroupEventDetailForm form;
    QVERIFY(getest::ShowPage(&form));
    Child<QRadioButton>(&form, "fee_yes_button_")->click();
    LineEditWithId* price = EditsNamed(&form, "identity_price_edit_").first();
    price->setFocus();
    // Typed and not set, because QLineEdit::setText() bypasses a validator and does not emit
    // textEdited(). Refused characters are dropped one at a time: "9.999" stops at "9.99" and "-5"
    // loses only its sign.
    vltest::Type(price, typed);
    QCOMPARE(price->text(), kept);
    // A user's typing is a change.
    QVERIFY(form.is_modified());
}

void EventEditorTest::FillFromSavedEventAndTrackChanges()
{
    const VLGroupEvent event = getest::FetchEvent(getest::kOwnedCircle);
    // The positions used below depend on the demo event having three identities, so a change in
    // the demo data fails here first.
    QCOMPARE(event.register_identity.size(), 3);
    GroupEventDetailForm form;
    QVERIFY(getest::ShowPage(&form));
    form.registrations_button()->show();
    form.SetGroupEvent(event);
    // Drops whatever was requested while loading, so that any request to the event path found
    // below can only come from the submit button.
    platform_->ClearRequests();

    QCOMPARE(vltest::Edit(&form, "name_edit_")->text(), event.name);
    QVERIFY(Child<QRadioButton>(&form, "fee_yes_button_")->isChecked());
    QVERIFY(Child<QRadioButton>(&form, "early_bird_yes_button_")->isChecked());
    QCOMPARE(Child<QDateTimeEdit>(&form, "discount_before_edit_")->dateTime(), event.discount_before);
    QCOMPARE(Child<QDateTimeEdit>(&form, "begin_time_edit_")->dateTime(), event.begin_at);
    const QList<LineEditWithId*> names = EditsNamed(&form, "identity_name_edit_");
    QCOMPARE(names.size(), 3);
    QCOMPARE(names.at(1)->text(), QStringLiteral("学生"));
    // The row keeps the id the server gave it; a row new to the page is sent with -1 instead.
    QCOMPARE(names.at(1)->id(), 2);
    QCOMPARE(IdentityRemoveButtons(&form).size(), 2);
    const QList<LineEditWithId*> items = EditsNamed(&form, "item_edit_");
    QCOMPARE(items.size(), 4);  // two extra fields, two invoice items
    QCOMPARE(items.at(0)->text(), QStringLiteral("学校"));
    QCOMPARE(items.at(3)->text(), QStringLiteral("培训费"));
    // Checked without waiting: a saved abbreviation counts as accepted as soon as the event is
    // filled in.
    QVERIFY(form.is_abbr_accepted());
    QVERIFY(!form.is_modified());

    // Unchanged, the submit button closes the page and posts nothing.
    QSignalSpy closed(&form, &GroupEventDetailForm::CloseForm);
    form.submit_button()->click();
    QCOMPARE(closed.size(), 1);
    QVERIFY(platform_->Requests(kEventPath).isEmpty());

    // Every kind of change is tracked, and the flag stays set.
    Child<QDateTimeEdit>(&form, "end_time_edit_")->setDateTime(event.end_at.addSecs(3600));
    QVERIFY(form.is_modified());
    form.SetGroupEvent(event);
    QVERIFY(form.is_modified());
    // Filling the page a second time replaces its rows; adding to them would give six.
    QCOMPARE(EditsNamed(&form, "identity_name_edit_").size(), 3);
}

// A row that does not ask the server is refused by the page itself, and the two refusals carry
// different texts. The Chinese row shows that "letters" means Latin ones only.
void EventEditorTest::Abbreviation_data()
{
    QTest::addColumn<QString>("abbr");
    QTest::addColumn<bool>("asks_server");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("error");

    QTest::newRow("free") << "spring_2025" << true << true << QString();
    QTest::newRow("taken by another event") << "grade1_open_day" << true << false << "该URL已被使用";
    QTest::newRow("hyphen") << "spring-2025" << false << false << "使用字母、数字或下划线";
    QTest::newRow("space") << "spring 2025" << false << false << "使用字母、数字或下划线";
    QTest::newRow("Chinese") << "春季" << false << false << "使用字母、数字或下划线";
}

void EventEditorTest::Abbreviation()
{
    QFETCH(QString, abbr);
    QFETCH(bool, asks_server);
    QFETCH(bool, accepted);
    QFETCH(QString, error);

    GroupEventDetailForm form;
    QVERIFY(getest::ShowPage(&form));
    QWidget* left = Child<QWidget>(&form, "left_panel_");
    const int height = left->height();
    vltest::Edit(&form, "abbr_edit_")->setText(abbr);
    QVERIFY(Child<QWidget>(&form, "link_line_")->isVisible());
    // The link line takes 30 px as soon as there is text, before it is known whether the
    // abbreviation is accepted.
    QCOMPARE(left->height(), height + 30);
    if (asks_server) {
        // The text is set in one go, so exactly one check is expected.
        QTRY_COMPARE(platform_->Requests(kAbbrCheckPath).size(), 1);
        QCOMPARE(platform_->Requests(kAbbrCheckPath).first().QueryItem(QStringLiteral("abbr")), abbr);
    }
    QLabel* error_label = Child<QLabel>(&form, "abbr_error_label_");
    if (accepted) {
        // The answer arrives through the event loop, so this waits; the label and button checked
        // next are settled by the same answer.
        QTRY_VERIFY(form.is_abbr_accepted());
        QVERIFY(!error_label->isVisible());
        QVERIFY(vltest::Button(&form, "copy_button_")->isVisible());
        QCOMPARE(Child<QLabel>(&form, "link_label_")->toolTip(), ServerSettings::instance().WebRoot() +
                                                                     QStringLiteral("kqevent/") + abbr +
                                                                     QStringLiteral("/register/"));
    } else {
        QTRY_VERIFY(error_label->isVisible());
        QCOMPARE(error_label->text(), error);
        QVERIFY(!form.is_abbr_accepted());
        QVERIFY(!vltest::Button(&form, "copy_button_")->isVisible());
        QVERIFY(Child<QWidget>(&form, "abbr_error_icon_")->isVisible());
    }
    if (!asks_server)
        QVERIFY(!QTest::qWaitFor([&]() { return !platform_->Requests(kAbbrCheckPath).isEmpty(); }, 300));

    // Cleared, the link line goes and the panel is as before, once.
    vltest::Edit(&form, "abbr_edit_")->clear();
    QVERIFY(!Child<QWidget>(&form, "link_line_")->isVisible());
    QVERIFY(!Child<QWidget>(&form, "abbr_error_icon_")->isVisible());
    QCOMPARE(left->height(), height);
    vltest::Edit(&form, "abbr_edit_")->clear();
    // Clearing an already empty field must not take another 30 px off the panel.
    QCOMPARE(left->height(), height);
}

// The prepared reply is used once, so the second check gets the platform's own answer, "taken".
// The late reply comes after 1.5 seconds and the last wait lasts 2.5, which leaves it time to
// arrive and do harm if the page did not drop it.
void EventEditorTest::AbbreviationAnswerForOlderTextIsDropped()
{
    // The first check is answered late and says "free"; by then the owner has
    // typed an abbreviation that is taken.
    platform_->Control(QStringLiteral("POST"), QStringLiteral("/replies"),
                       QJsonObject{{"method", "GET"},
                                   {"path", kAbbrCheckPath},
                                   {"status", 200},
                                   {"json", QJsonObject{{"used", false}}},
                                   {"delay_ms", 1500},
                                   {"times", 1}});
    GroupEventDetailForm form;
    QVERIFY(getest::ShowPage(&form));
    vltest::Edit(&form, "abbr_edit_")->setText(QStringLiteral("soon_replaced"));
    // The first check must have reached the platform before the text changes, or the second one
    // could use up the delayed reply.
    QTRY_COMPARE(platform_->Requests(kAbbrCheckPath).size(), 1);
    vltest::Edit(&form, "abbr_edit_")->setText(QStringLiteral("grade1_open_day"));
    QLabel* error_label = Child<QLabel>(&form, "abbr_error_label_");
    QTRY_VERIFY(error_label->isVisible());
    // The late "free" arrives and changes nothing.
    QVERIFY(!QTest::qWaitFor([&]() { return form.is_abbr_accepted() || !error_label->isVisible(); }, 2500));
    QCOMPARE(error_label->text(), QStringLiteral("该URL已被使用"));
}

void EventEditorTest::SavedAbbreviationNeedsNoCheck()
{
    GroupEventDetailForm form;
    QVERIFY(getest::ShowPage(&form));
    form.SetGroupEvent(getest::FetchEvent(getest::kOwnedCircle));
    QVERIFY(form.is_abbr_accepted());
    QLineEdit* abbr = vltest::Edit(&form, "abbr_edit_");
    const QString saved = abbr->text();
    // A changed text is no longer the saved one, so it costs one check; that request is why the
    // later wait looks for more than one.
    abbr->setText(saved + QStringLiteral("x"));
    QTRY_COMPARE(platform_->Requests(kAbbrCheckPath).size(), 1);
    abbr->setText(saved);
    // Accepted at once, with no wait, because the page compares with the abbreviation it was
    // filled with.
    QVERIFY(form.is_abbr_accepted());
    QVERIFY(!QTest::qWaitFor([&]() { return platform_->Requests(kAbbrCheckPath).size() > 1; }, 300));

    // A network failure counts as taken.
    platform_->SetReply(QStringLiteral("GET"), kAbbrCheckPath, 503, "{}");
    abbr->setText(QStringLiteral("while_offline"));
    // The page refuses an abbreviation it could not check and, besides the usual error text, asks
    // for a message box about the network.
    QTRY_VERIFY(Child<QLabel>(&form, "abbr_error_label_")->isVisible());
    QCOMPARE(Child<QLabel>(&form, "abbr_error_label_")->text(), QStringLiteral("该URL已被使用"));
    QCOMPARE(MessageBoxForm::ShownBoxes().last().text, QStringLiteral("请检查网络状况"));
}

void EventEditorTest::LinkIsShortenedAndCopied()
{
    // The clipboard belongs to the whole X server, so another program on it could replace the
    // copied text before it is compared.
    VL_KEEP_X_SERVER_TO_ITSELF("EventEditorTest", "LinkIsShortenedAndCopied");
    const getest::UrlCatcher browser(QStringLiteral("https"));

    GroupEventDetailForm form;
    QVERIFY(getest::ShowPage(&form));
    const QString abbr = QStringLiteral("a_rather_long_abbreviation_for_the_annual_teaching_meeting");
    vltest::Edit(&form, "abbr_edit_")->setText(abbr);
    QTRY_VERIFY(form.is_abbr_accepted());
    QLabel* link = Child<QLabel>(&form, "link_label_");
    const QString full = ServerSettings::instance().WebRoot() + QStringLiteral("kqevent/") + abbr +
                         QStringLiteral("/register/");
    QCOMPARE(link->toolTip(), full);
    // The label ends in an ellipsis (U+2026) to fit its width, while the tooltip keeps the whole
    // link; the copy must therefore not be taken from the label's text.
    QVERIFY(link->text().endsWith(QChar(0x2026)));
    QVERIFY(link->fontMetrics().horizontalAdvance(link->text()) <= link->width());

    // The answer has to be set before the click, since the question is asked during it. With 0 the
    // link is only copied, with 1 it is opened too.
    MessageBoxForm::SetNextAnswer(0);
    vltest::Click(&form, "copy_button_");
    QCOMPARE(QApplication::clipboard()->text(), full);
    QCOMPARE(MessageBoxForm::ShownBoxes().last().text, QStringLiteral("已复制，在浏览器中打开？"));
    QVERIFY(browser.opened.isEmpty());
    MessageBoxForm::SetNextAnswer(1);
    vltest::Click(&form, "copy_button_");
    QCOMPARE(browser.opened, QStringList({full}));
}

void EventEditorTest::WithoutFeesOnlyNonFeeKeysAreSent()
{
    platform_->SetJsonReply(QStringLiteral("POST"), kEventPath, 200, QJsonObject());
    GroupEventDetailForm form;
    QVERIFY(getest::ShowPage(&form));
    FillNewEvent(&form, QStringLiteral("opening_day"));
    // Identity and invoice rows filled while fees were on, then fees off.
    Child<QRadioButton>(&form, "fee_yes_button_")->click();
    EditsNamed(&form, "identity_name_edit_").first()->setText(QStringLiteral("教师"));
    vltest::Click(&form, "invoice_add_button_");
    vltest::Click(&form, "other_info_add_button_");
    // Searched within the extra-field list because invoice rows use the same edit name. The
    // invoice row stays blank on purpose: with fees off it must not hold up the save.
    EditsNamed(Child<QWidget>(&form, "other_info_rows_"), "item_edit_")
        .first()
        ->setText(QStringLiteral("班级"));
    Child<QRadioButton>(&form, "fee_no_button_")->click();
    QTRY_VERIFY(form.is_abbr_accepted());

    // The spy is in place before the click; once it has counted the signal, the request has been
    // answered and first() below has something to return.
    QSignalSpy saved(&form, &GroupEventDetailForm::CreateOrUpdateEvent);
    form.submit_button()->click();
    QTRY_COMPARE(saved.size(), 1);
    const vltest::ReceivedRequest request = platform_->Requests(kEventPath).first();
    QCOMPARE(request.raw_query, QStringLiteral("group=301"));
    const QJsonObject body = getest::RequestBodies(platform_.get(), kEventPath).first();
    // keys() returns the names in alphabetical order, so the expected list is sorted too. The
    // comparison is exact: one extra key, such as an identity list, fails it.
    QCOMPARE(body.keys(), QStringList({"begin_at", "description", "end_at", "is_charged", "name",
                                       "name_abbr_en", "other_info"}));
    QCOMPARE(body.value(QStringLiteral("is_charged")), QJsonValue(false));
    // An id of -1 marks a row the server does not know yet.
    QCOMPARE(body.value(QStringLiteral("other_info")).toArray(),
             QJsonArray({QJsonObject{{"id", -1}, {"name", "班级"}}}));
    QTRY_COMPARE(MessageBoxForm::ShownBoxes().last().text, QStringLiteral("保存成功"));
}

// Midnight on 2 June 2018 is entered in both zones. Shanghai is eight hours ahead of UTC, so there
// it is sent as 16:00 on 1 June; in UTC it stays as entered.
void EventEditorTest::TimesAreSentInUtc_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("begin_at");

    QTest::newRow("Asia/Shanghai") << QByteArray("Asia/Shanghai") << QStringLiteral("2018-06-01T16:00:00Z");
    QTest::newRow("UTC") << QByteArray("UTC") << QStringLiteral("2018-06-02T00:00:00Z");
}

void EventEditorTest::TimesAreSentInUtc()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, begin_at);
    // Set before the page exists, because QDateTime values built without a zone are read in the
    // local one. It must last until the request has been sent.
    const vltest::ScopedTimeZone time_zone(zone);
    platform_->SetJsonReply(QStringLiteral("POST"), kEventPath, 200, QJsonObject());

    GroupEventDetailForm form;
    QVERIFY(getest::ShowPage(&form));
    FillNewEvent(&form, QStringLiteral("june_event"));
    auto* begin = Child<QDateTimeEdit>(&form, "begin_time_edit_");
    begin->setDateTime(QDateTime(QDate(2018, 6, 2), QTime(0, 0)));
    // Moved along with the beginning, so that the end is later whatever the default was; an end
    // before the beginning would stop the save.
    Child<QDateTimeEdit>(&form, "end_time_edit_")->setDateTime(begin->dateTime().addDays(1));
    QTRY_VERIFY(form.is_abbr_accepted());
    form.submit_button()->click();
    QTRY_COMPARE(platform_->Requests(kEventPath).size(), 1);
    QCOMPARE(getest::RequestBodies(platform_.get(), kEventPath)
                 .first()
                 .value(QStringLiteral("begin_at"))
                 .toString(),
             begin_at);
}

void EventEditorTest::EndBeforeBeginMarksBothTimes()
{
    GroupEventDetailForm form;
    QVERIFY(getest::ShowPage(&form));
    FillNewEvent(&form, QStringLiteral("minute_early"));
    QTRY_VERIFY(form.is_abbr_accepted());
    auto* begin = Child<QDateTimeEdit>(&form, "begin_time_edit_");
    auto* end = Child<QDateTimeEdit>(&form, "end_time_edit_");
    // One minute too early is enough to be refused. The marks are expected right after the click,
    // with no answer from the server needed.
    end->setDateTime(begin->dateTime().addSecs(-60));
    form.submit_button()->click();
    QVERIFY(HasRedBorder(begin));
    QVERIFY(HasRedBorder(end));
    QVERIFY(!QTest::qWaitFor([&]() { return !platform_->Requests(kEventPath).isEmpty(); }, 500));

    // The next change of either restores both.
    end->setDateTime(begin->dateTime());
    QVERIFY(!HasRedBorder(begin));
    QVERIFY(!HasRedBorder(end));
}

void EventEditorTest::FirstEmptyRowIsMarked()
{
    GroupEventDetailForm form;
    QVERIFY(getest::ShowPage(&form));
    FillNewEvent(&form, QStringLiteral("rows_checked"));
    QTRY_VERIFY(form.is_abbr_accepted());
    vltest::Click(&form, "other_info_add_button_");
    vltest::Click(&form, "other_info_add_button_");
    const QList<LineEditWithId*> fields = EditsNamed(&form, "item_edit_");
    // Both rows are blank, but only the first is marked. Each further attempt marks the next blank
    // one, so the user is led through them one by one.
    form.submit_button()->click();
    QVERIFY(HasRedBorder(fields.at(0)));
    QVERIFY(!HasRedBorder(fields.at(1)));
    vltest::Type(fields.at(0), QStringLiteral("school"));
    QVERIFY(!HasRedBorder(fields.at(0)));
    form.submit_button()->click();
    QVERIFY(HasRedBorder(fields.at(1)));

    // Spaces alone count as an empty name.
    vltest::Edit(&form, "name_edit_")->setText(QStringLiteral("  "));
    form.submit_button()->click();
    QVERIFY(HasRedBorder(vltest::Edit(&form, "name_edit_")));
    QVERIFY(platform_->Requests(kEventPath).isEmpty());
}

void EventEditorTest::ServerRefusalKeepsTheForm()
{
    // Only the owner may save a circle's event: the platform refuses a member.
    GroupEventDetailForm form;
    QVERIFY(getest::ShowPage(&form));
    FillNewEvent(&form, QStringLiteral("not_my_circle"));
    // Must follow FillNewEvent(), which sets the owned circle. No reply is prepared, so the
    // refusal is the platform's own.
    form.set_group_id(getest::kMemberCircle);
    QTRY_VERIFY(form.is_abbr_accepted());
    QSignalSpy saved(&form, &GroupEventDetailForm::CreateOrUpdateEvent);
    form.submit_button()->click();
    QTRY_VERIFY(!MessageBoxForm::ShownBoxes().isEmpty());
    QCOMPARE(MessageBoxForm::ShownBoxes().last().text, QStringLiteral("保存失败"));
    // A refused save must not announce a saved event, and the entered texts stay so that the user
    // can try again.
    QCOMPARE(saved.size(), 0);
    QCOMPARE(vltest::Edit(&form, "name_edit_")->text(), QStringLiteral("新学期开学典礼"));
    QCOMPARE(vltest::Edit(&form, "abbr_edit_")->text(), QStringLiteral("not_my_circle"));
}
