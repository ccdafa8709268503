/*
 * Drives the notice detail panel against a test server and a local notice store. Choosing a notice
 * makes the panel ask for the user's role in the circle and then for the activity; the tests steer
 * those answers to get a card, the deleted placeholder or the reload placeholder. The column of
 * notices works apart from that: it opens on the rows handed over and asks the store for further
 * pages on scrolling. Answers arrive asynchronously, so the tests poll for them, and the number of
 * requests per path tells which widgets asked. The tests call ShowMessageDetailForm before show().
 */
#include "MessageDetailFormTest.h"

#include "../realtime_store/StoreTestSupport.h"
#include "NoticeTestSupport.h"
#include "activities/ActivityControlForm.h"
#include "activities/ActivityItemWidget.h"
#include "common/SignalForwarder.h"
#include "notices/MessageDetailForm.h"
#include "notices/MessageForm.h"
#include "notices/MessageItemWidget.h"
#include "realtime/store/DatabaseManager.h"
#include "session/CurrentUserInfo.h"
#include "widgets/ContentExceptionWidget.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/WidgetAccessHelper.h"
#include "widgets/list/ListForm.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

constexpr int kCircle = 302;  // 高一年级组, where the demo user is a plain member
constexpr int kOthersActivity = 9101;
constexpr int kOwnActivity = 9103;
constexpr int kOtherOthersActivity = 9102;
// No activity with this id exists on the test server, so asking for it leads to the deleted
// placeholder.
constexpr int kMissingActivity = 9999;
// Shared by the notices built here, so the requests for this one sender can be counted as rows
// built.
constexpr int kSender = 1002;
// Upper limit in milliseconds; the polling macros go on as soon as their condition holds.
constexpr int kWait = 20000;

// The number n keeps notices apart: it sets the id, the message id, the text and the time. For n =
// 2 that is message 7002, sent at 08:02 UTC, so a higher number is also a later notice.
VLNoticeMessage NoticeAbout(int activity_id, int n = 1)
{
    VLNoticeMessage notice;
    notice.id = n;
    notice.message_type = VLNoticeMessage::kComment;
    notice.message_id = 7000 + n;
    notice.activity_id = activity_id;
    notice.group_id = kCircle;
    notice.message_from = kSender;
    notice.message_text = QString::fromUtf8("第%1条").arg(n);
    notice.send_date = QDateTime(QDate(2024, 3, 1), QTime(8, 0), Qt::UTC).addSecs(60 * n);
    return notice;
}

QVector<VLNoticeMessage> Notices(int count)
{
    QVector<VLNoticeMessage> notices;
    for (int n = 1; n <= count; ++n)
        notices.append(NoticeAbout(kOthersActivity, n));
    return notices;
}

// Gives 0 while there is no card, so a test can poll it through loading and rebuilding without
// touching a null widget.
int CardId(MessageDetailForm* form)
{
    return form->activity_item_widget() ? form->activity_item_widget()->activity().id : 0;
}

// Counts only rows that really are notices. The end-of-list row sits in the same list and fails
// the cast, so 25 notices plus that row still give 25.
int NoticeRows(ListForm* list)
{
    int rows = 0;
    for (ListFormItemWidget* row : list->item_widget_list_)
        rows += qobject_cast<MessageItemWidget*>(row) ? 1 : 0;
    return rows;
}

bool EndsWithEndOfListRow(ListForm* list)
{
    return !list->item_widget_list_.isEmpty() &&
           list->item_widget_list_.last()->objectName() == QLatin1String("end_of_list_row_");
}

// The area a placeholder must cover: the panel without the 406 pixels at its right. At the initial
// 1098 x 860 this is 692 x 860.
QRect LeftPart(MessageDetailForm* form)
{
    return QRect(0, 0, form->width() - 406, form->height());
}

QStringList ShownTexts()
{
    QStringList texts;
    for (const MessageBoxForm::Shown& box : MessageBoxForm::ShownBoxes())
        texts.append(box.text);
    return texts;
}

// Counts from the ClearRequests() in init(), so a test may compare with absolute numbers as long
// as it knows which widgets ask for the path.
int RequestCount(const QString& path)
{
    return noticetest::Prepare()->Requests(path).size();
}

}  // namespace

MessageDetailFormTest::MessageDetailFormTest() = default;
MessageDetailFormTest::~MessageDetailFormTest() = default;

void MessageDetailFormTest::initTestCase()
{
    QVERIFY(noticetest::Prepare());
    noticetest::Prepare()->ClearReplies();
    QVERIFY(noticetest::LogIntoDemo());
}

void MessageDetailFormTest::init()
{
    noticetest::Prepare()->ClearReplies();
    noticetest::Prepare()->ClearRequests();
    // Forgets the boxes of the previous test; checks on the first shown box, or on none being
    // shown, depend on it.
    MessageBoxForm::ResetSeam();
    QVERIFY(storetest::ResetStore());
    // The content area of a main window, the panel right of the circle list.
    window_ = std::make_unique<QWidget>();
    window_->setGeometry(40, 40, 1500, 860);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    WidgetAccessHelper::instance()->SetMainForm(window_.get());
    // The window owns the panel, so resetting window_ in cleanup() deletes it as well. It stays
    // hidden here, because some tests need to send it signals before it is shown.
    form_ = new MessageDetailForm(window_.get());
    form_->setGeometry(402, 0, 1098, 860);
}

void MessageDetailFormTest::cleanup()
{
    // Outstanding replies and modal boxes are waited out while the window still exists. Only then
    // is it destroyed and the main form pointer, which would otherwise dangle, set to null; work
    // for the store is finished last so that it does not run into the next test.
    QVERIFY(noticetest::WaitForReplies(window_.get()));
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == nullptr, kWait);
    window_.reset();
    WidgetAccessHelper::instance()->SetMainForm(nullptr);
    storetest::WaitForStore();
}

void MessageDetailFormTest::ShowsTheChosenActivityWithItsComments_data()
{
    QTest::addColumn<int>("activity_id");
    QTest::addColumn<bool>("has_menu");

    // The demo user is a plain member (role 3) of the circle.
    QTest::newRow("someone else's") << kOthersActivity << false;
    QTest::newRow("the user's own") << kOwnActivity << true;
}

void MessageDetailFormTest::ShowsTheChosenActivityWithItsComments()
{
    QFETCH(int, activity_id);
    QFETCH(bool, has_menu);

    // The chosen notice is the second one on purpose: the first row points to another activity and
    // can be clicked later to change the choice.
    const QVector<VLNoticeMessage> notices{NoticeAbout(kOtherOthersActivity, 1), NoticeAbout(activity_id, 2)};
    form_->ShowMessageDetailForm(notices, notices.at(1));
    form_->show();
    QCOMPARE(NoticeRows(form_->message_list_form_), 2);
    QTRY_COMPARE_WITH_TIMEOUT(CardId(form_), activity_id, kWait);

    ActivityItemWidget* card = form_->activity_item_widget();
    ListForm* activity_list = form_->activity_list_form();
    // Two entries: the line naming the circle comes first and the card last.
    QCOMPARE(activity_list->item_widget_list_.size(), 2);
    QCOMPARE(activity_list->item_widget_list_.last(), card);
    auto* circle = activity_list->item_widget_list_.first()->findChild<QPushButton*>(
        QStringLiteral("group_name_button_"));
    QVERIFY(circle);
    QCOMPARE(circle->text(), QString::fromUtf8("高一年级组"));
    QVERIFY(card->bottom_rule()->isHidden());
    QVERIFY(card->control_form()->comment_button()->isChecked());
    QVERIFY(card->comment_form());
    QCOMPARE(card->drop_down_button() != nullptr, has_menu);
    QVERIFY(form_->deleted_widget()->isHidden());
    QVERIFY(form_->load_failed_widget()->isHidden());

    // The main window's refresh asks again and builds a new card.
    const int role_requests = RequestCount(QStringLiteral("/kqgroup-my-role/"));
    emit SignalForwarder::instance()->RefreshMessageDetail();
    QTRY_COMPARE_WITH_TIMEOUT(RequestCount(QStringLiteral("/kqgroup-my-role/")), role_requests + 1, kWait);
    // The rebuilt card shows the same activity, so its id cannot tell it from the old one; the
    // pointer is compared instead.
    QTRY_VERIFY_WITH_TIMEOUT(form_->activity_item_widget() && form_->activity_item_widget() != card, kWait);

    // A notice chosen in the column shows its activity; the column stays.
    auto* first_row = qobject_cast<MessageItemWidget*>(form_->message_list_form_->item_widget_list_.first());
    QTest::mouseClick(first_row, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(CardId(form_), kOtherOthersActivity, kWait);
    QCOMPARE(form_->message_list_form_->item_widget_list_.first(), first_row);
    // Still two entries, so the new circle line and card have replaced the earlier pair and were
    // not added below it.
    QCOMPARE(form_->activity_list_form()->item_widget_list_.size(), 2);
}

void MessageDetailFormTest::DeletedActivityShowsTheBlankPlaceholder()
{
    // The answer is set before the panel opens, because the box appears later, while the test is
    // already polling.
    MessageBoxForm::SetNextAnswer(1);
    const QVector<VLNoticeMessage> notices{NoticeAbout(kMissingActivity)};
    form_->ShowMessageDetailForm(notices, notices.first());
    form_->show();
    QTRY_VERIFY_WITH_TIMEOUT(form_->deleted_widget()->isVisible(), kWait);
    QCOMPARE(form_->deleted_widget()->geometry(), LeftPart(form_));
    QVERIFY(form_->load_failed_widget()->isHidden());
    QVERIFY(form_->activity_list_form()->item_widget_list_.isEmpty());
    QTRY_COMPARE(ShownTexts(), QStringList{QString::fromUtf8("该动态已被删除")});
    QCOMPARE(MessageBoxForm::ShownBoxes().first().type, 1);
    auto* row = form_->message_list_form_->item_widget_list_.first();
    // The notice row learns of the missing activity through a lookup of its own, so its text may
    // change later than the panel and is polled separately.
    QTRY_COMPARE_WITH_TIMEOUT(row->findChild<QLabel*>(QStringLiteral("activity_text_label_"))->text(),
                              QString::fromUtf8("#[该条动态已被删除]"), kWait);

    // A larger window: the placeholder still covers the whole left part.
    form_->resize(1300, 900);
    // The left part is now 1300 - 406 = 894 wide and 900 high. The placeholder must follow the
    // resize at once, as nothing is polled here.
    QCOMPARE(form_->deleted_widget()->geometry(), LeftPart(form_));
}

void MessageDetailFormTest::FailedRequestShowsTheReloadPlaceholder_data()
{
    QTest::addColumn<QString>("failing_path");
    QTest::addColumn<QStringList>("toasts");

    // Here only the role request fails. The activity path still answers the notice row, so no box
    // is expected.
    QTest::newRow("the role") << QStringLiteral("/kqgroup-my-role/") << QStringList();
    // The panel shows its placeholder; the notice row, which looks the same
    // activity up, tells that its details could not be loaded.
    QTest::newRow("the activity") << QStringLiteral("/kqactivity-list/%1/").arg(kOthersActivity)
                                  << QStringList{QString::fromUtf8("加载失败，请重新尝试")};
}

void MessageDetailFormTest::FailedRequestShowsTheReloadPlaceholder()
{
    QFETCH(QString, failing_path);
    QFETCH(QStringList, toasts);
    MessageBoxForm::SetNextAnswer(1);

    noticetest::Prepare()->SetJsonReply(QStringLiteral("GET"), failing_path, 500,
                                        QJsonObject{{QStringLiteral("detail"), QStringLiteral("error")}});
    const QVector<VLNoticeMessage> notices{NoticeAbout(kOthersActivity)};
    form_->ShowMessageDetailForm(notices, notices.first());
    form_->show();
    QTRY_VERIFY_WITH_TIMEOUT(form_->load_failed_widget()->isVisible(), kWait);
    QCOMPARE(form_->load_failed_widget()->geometry(), LeftPart(form_));
    QVERIFY(form_->deleted_widget()->isHidden());
    QVERIFY(!form_->activity_item_widget());
    QTRY_COMPARE(ShownTexts(), toasts);

    // The server is back: the reload button starts again from the role.
    noticetest::Prepare()->ClearReplies();
    // Taken after the failed attempt, so that the check below counts the reload alone, whichever
    // of the two requests had failed.
    const int role_requests = RequestCount(QStringLiteral("/kqgroup-my-role/"));
    QTest::mouseClick(form_->load_failed_widget()->findChild<QPushButton*>(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(CardId(form_), kOthersActivity, kWait);
    QCOMPARE(RequestCount(QStringLiteral("/kqgroup-my-role/")), role_requests + 1);
    QVERIFY(form_->load_failed_widget()->isHidden());
}

void MessageDetailFormTest::AnswersForAnEarlierChoiceAreDropped_data()
{
    QTest::addColumn<bool>("after_the_role");

    QTest::newRow("while its role is asked") << false;
    QTest::newRow("while its activity is asked") << true;
}

void MessageDetailFormTest::AnswersForAnEarlierChoiceAreDropped()
{
    QFETCH(bool, after_the_role);

    // The earlier notice's activity is gone, and the answer saying so is slow.
    const QString earlier_path = QStringLiteral("/kqactivity-list/%1/").arg(kMissingActivity);
    // The 404 is held back for 1500 ms, which leaves time to choose the other notice before it
    // arrives.
    noticetest::Prepare()->SetReply(QStringLiteral("GET"), earlier_path, 404, R"({"detail":"Not found."})",
                                    {{QStringLiteral("Content-Type"), QStringLiteral("application/json")}},
                                    1500);
    const QVector<VLNoticeMessage> notices{NoticeAbout(kMissingActivity, 1), NoticeAbout(kOthersActivity, 2)};
    form_->ShowMessageDetailForm(notices, notices.first());
    form_->show();
    // The column's row asks for the activity too: the panel's request is the second.
    if (after_the_role)
        QTRY_COMPARE_WITH_TIMEOUT(RequestCount(earlier_path), 2, kWait);
    // Without the wait above, this choice comes while the first role request is still open, so the
    // panel has not yet asked for the earlier activity.
    form_->OnShowMessageDetail(notices.at(1));
    QTRY_COMPARE_WITH_TIMEOUT(CardId(form_), kOthersActivity, kWait);

    const auto shows_the_earlier_one = [this] {
        return form_->deleted_widget()->isVisible() || !MessageBoxForm::ShownBoxes().isEmpty() ||
               CardId(form_) != kOthersActivity;
    };
    // Nothing may happen here, so the full 2500 ms pass on success. That is longer than the 1500
    // ms delay, so the late 404 has come in by then. A placeholder, a box or a changed card ends
    // the wait early and fails the test.
    QVERIFY(!QTest::qWaitFor(shows_the_earlier_one, 2500));
    // The row's lookup always counts as one. The panel adds a second only if it had got past the
    // role before the choice changed; otherwise the dropped role answer must not lead to an
    // activity request.
    QCOMPARE(RequestCount(earlier_path), after_the_role ? 2 : 1);
}

void MessageDetailFormTest::ActivityDeletedFromItsCard()
{
    // Only DELETE gets this canned answer; the GET requests on the same path still bring the real
    // activity, which the card needs first.
    noticetest::Prepare()->SetReply(QStringLiteral("DELETE"),
                                    QStringLiteral("/kqactivity-list/%1/").arg(kOwnActivity), 204,
                                    QByteArray());
    const QVector<VLNoticeMessage> notices{NoticeAbout(kOwnActivity)};
    form_->ShowMessageDetailForm(notices, notices.first());
    form_->show();
    QTRY_COMPARE_WITH_TIMEOUT(CardId(form_), kOwnActivity, kWait);
    MessageBoxForm::SetNextAnswer(1);  // "确定删除？"
    // Called directly, which spares the test opening the card's menu.
    form_->activity_item_widget()->OnDeleteActivityActionTriggered();
    QTRY_VERIFY_WITH_TIMEOUT(form_->deleted_widget()->isVisible(), kWait);
    QCOMPARE(form_->deleted_widget()->geometry(), LeftPart(form_));
    // Neither the card nor the circle line above it stays.
    QVERIFY(!form_->activity_item_widget());
    QVERIFY(form_->activity_list_form()->item_widget_list_.isEmpty());
    // One lookup by the notice row, one by the panel, and the DELETE itself. A further lookup
    // after deleting would make it four.
    QCOMPARE(RequestCount(QStringLiteral("/kqactivity-list/%1/").arg(kOwnActivity)), 3);
}

void MessageDetailFormTest::ColumnPaging_data()
{
    QTest::addColumn<int>("handed_over");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("last_page_seen");  // while the panel was hidden
    QTest::addColumn<int>("page_count");
    QTest::addColumn<bool>("ends");
    QTest::addColumn<int>("asked_page");  // on scrolling to the end; -1 none

    // Pages hold ten notices and are numbered from 0, so the count of full pages is also the
    // number of the next page. 25 notices give 2 full pages and a rest of 5, which shows that the
    // store has no more; 30 give 3 full pages, so page 3 is still to be asked for.
    QTest::newRow("25 after a short page") << 25 << 25 << 5 << 2 << true << -1;
    QTest::newRow("30 with more stored") << 30 << 35 << 10 << 3 << false << 3;
    // A short page of an earlier visit says nothing about this one.
    QTest::newRow("20 after a full page") << 20 << 25 << 10 << 2 << false << 2;
}

void MessageDetailFormTest::ColumnPaging()
{
    QFETCH(int, handed_over);
    QFETCH(int, stored);
    QFETCH(int, last_page_seen);
    QFETCH(int, page_count);
    QFETCH(bool, ends);
    QFETCH(int, asked_page);

    // Storing runs through a signal and finishes later; without the wait below, a page asked for
    // on scrolling could come back too short.
    for (const VLNoticeMessage& notice : Notices(stored))
        emit DatabaseManager::instance()->StoreNoticeMessageSignal(GetCurrentUserInfo().id, notice);
    storetest::WaitForStore();
    // Pages the list panel received while this panel was hidden.
    emit DatabaseManager::instance()->LoadAllNoticeMessageSucceedSignal(Notices(3));
    emit DatabaseManager::instance()->LoadAllNoticeMessageSucceedSignal(Notices(last_page_seen));
    // A hidden panel builds no rows from pages that pass by; otherwise they would mix with the
    // notices handed over below.
    QVERIFY(form_->message_list_form_->item_widget_list_.isEmpty());

    const QVector<VLNoticeMessage> notices = Notices(handed_over);
    form_->ShowMessageDetailForm(notices, notices.first());
    form_->show();
    QCOMPARE(NoticeRows(form_->message_list_form_), handed_over);
    QCOMPARE(EndsWithEndOfListRow(form_->message_list_form_), ends);
    QCOMPARE(form_->loaded_page_count(), page_count);

    // Spying starts after the panel has opened, so only requests caused by scrolling are counted.
    QSignalSpy asked(DatabaseManager::instance(), &DatabaseManager::LoadAllNoticeMessageSignal);
    QScrollBar* bar = form_->message_list_form_->verticalScrollBar();
    // The range stays 0 until the rows are laid out, and setting the bar to 0 would not move it or
    // ask for a page.
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    if (asked_page < 0) {
        QVERIFY(asked.isEmpty());
        return;
    }
    QCOMPARE(asked.size(), 1);
    // Argument 0 is the user id, 1 the page number and 2 the page size.
    QCOMPARE(asked.first().at(1).toInt(), asked_page);
    QCOMPARE(asked.first().at(2).toInt(), 10);
    // With 35 stored and page 3 asked for, min(10, 35 - 30) = 5 rows join the 30, giving 35. As 5
    // is less than a full page, the end-of-list row must follow.
    const int expected_rows = handed_over + qMin(10, stored - asked_page * 10);
    QTRY_COMPARE_WITH_TIMEOUT(NoticeRows(form_->message_list_form_), expected_rows, kWait);
    QCOMPARE(EndsWithEndOfListRow(form_->message_list_form_), stored - asked_page * 10 < 10);
}

void MessageDetailFormTest::OnePageBuildsOneListOfRows()
{
    // Both panels hear every page; each row asks for its sender once.
    const QString sender_path = QStringLiteral("/kquser-brief/%1/").arg(kSender);
    for (const VLNoticeMessage& notice : Notices(15))
        emit DatabaseManager::instance()->StoreNoticeMessageSignal(GetCurrentUserInfo().id, notice);
    storetest::WaitForStore();
    auto* list_panel = new MessageForm(window_.get());
    emit DatabaseManager::instance()->LoadAllNoticeMessageSignal(GetCurrentUserInfo().id, 0, 10);
    QTRY_VERIFY_WITH_TIMEOUT(list_panel->isVisible(), kWait);
    QVERIFY(noticetest::WaitForReplies(window_.get()));
    // The store holds 15 notices, but page 0 brings ten, and each row has asked for the sender
    // once.
    QCOMPARE(RequestCount(sender_path), 10);

    // The detail panel opens on the ten rows and the list panel closes; the
    // next page goes to both, but only the open column builds rows for it.
    auto* first =
        qobject_cast<MessageItemWidget*>(list_panel->findChild<ListForm*>()->item_widget_list_.first());
    // The spy catches what the list panel hands over, and the test passes it on to the detail
    // panel itself, in place of the main window.
    QSignalSpy chosen(SignalForwarder::instance(), &SignalForwarder::ShowMessageDetailForm);
    QTest::mouseClick(first, Qt::LeftButton);
    QCOMPARE(chosen.size(), 1);
    form_->ShowMessageDetailForm(chosen.first().at(0).value<QVector<VLNoticeMessage>>(),
                                 chosen.first().at(1).value<VLNoticeMessage>());
    form_->show();
    list_panel->close();
    QVERIFY(noticetest::WaitForReplies(window_.get()));
    // Ten more requests, from the rows the detail column built for the same ten notices.
    QCOMPARE(RequestCount(sender_path), 20);
    QScrollBar* bar = form_->message_list_form_->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    QTRY_COMPARE_WITH_TIMEOUT(NoticeRows(form_->message_list_form_), 15, kWait);
    QVERIFY(noticetest::WaitForReplies(window_.get()));
    // The second page has 5 notices, so 20 + 5. If the closed list panel built rows for it too,
    // there would be 30.
    QCOMPARE(RequestCount(sender_path), 25);
}

void MessageDetailFormTest::ClosingEmptiesBothLists()
{
    const QVector<VLNoticeMessage> notices{NoticeAbout(kOthersActivity)};
    form_->ShowMessageDetailForm(notices, notices.first());
    form_->show();
    QTRY_COMPARE_WITH_TIMEOUT(CardId(form_), kOthersActivity, kWait);
    QSignalSpy closed(SignalForwarder::instance(), &SignalForwarder::AfterHideMessageDetailForm);
    form_->close();
    // The signal is sent during close() itself, and exactly once, so no polling is needed.
    QCOMPARE(closed.size(), 1);
    QVERIFY(form_->message_list_form_->item_widget_list_.isEmpty());
    QVERIFY(form_->activity_list_form()->item_widget_list_.isEmpty());
    QVERIFY(!form_->activity_item_widget());
    // With the count back at 0, no page number of this visit carries over to the next opening.
    QCOMPARE(form_->loaded_page_count(), 0);
}
