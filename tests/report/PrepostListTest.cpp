/*
 * Checks the list of pre-posted reports and the start of a report from it. A start runs in steps:
 * it fetches the pages that are not on disk, asks for the push address, switches the report to
 * live and then hands it over by a signal. The cases break, hold or outlive one step at a time and
 * read the outcome from the request log, the message boxes and the signal. Most of them script a
 * single entry, activity 9100, while others use the demo's own report 9009. The platform is
 * shared, and init() clears replies, log and boxes between cases.
 */
#include "PrepostListTest.h"

#include "HostilePdfs.h"
#include "MeetingsTestSupport.h"
#include "ScopedSetting.h"
#include "TestEnvironment.h"
#include "common/SignalForwarder.h"
#include "mainwindow/MainFormStressForm.h"
#include "report/prepost/PrepostActivityForm.h"
#include "report/prepost/PrepostActivityItemWidget.h"
#include "report/prepost/PrepostActivityListForm.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/list/ListForm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace meetingstest;

namespace {

const QString kListPath = QStringLiteral("/vledu/queryActivityInfoByUserInGroup/");
// Kept percent-encoded, as it is compared with the paths in the request log. The tests append
// "/PDF/<n>" for a page.
const QString kDemoPages =
    QStringLiteral("/files/demo/%E6%9C%9F%E6%9C%AB%E5%A4%8D%E4%B9%A0%E8%AE%A1%E5%88%92.pdf");

// Wraps the circle as a favourite of type "group", the form in which the main overlay is told the
// current circle.
VLFavo FavoOf(const VLFavoGroup& circle)
{
    VLFavo favo;
    favo.type = QStringLiteral("group");
    favo.entity = circle;
    return favo;
}

// An index beyond the end gives null instead of failing, so a waiting check can call this before
// the list has loaded.
PrepostActivityItemWidget* Row(const PrepostActivityListForm* list, int index)
{
    return qobject_cast<PrepostActivityItemWidget*>(list->list()->item_widget_list_.value(index));
}

int Requests(const vltest::FakePlatform& platform, const QString& path)
{
    return platform.Requests(path).size();
}

// The list of one entry for the activity 9100, whose document lies at
// `report`'s address.
void SetOneEntryList(vltest::FakePlatform& platform, const VLReport& report, const QString& words)
{
    // The row is filled from two replies. This one carries the checksum and the page count, and
    // the activity's own reply below adds the words and the file's name and address. Both copy
    // from the report, so a test must change the report before it calls this.
    platform.SetJsonReply(QStringLiteral("GET"), kListPath, 200,
                          QJsonArray{QJsonObject{{"id", 5},
                                                 {"activityId", 9100},
                                                 {"groupId", 304},
                                                 {"authorId", 1001},
                                                 {"allowBullet", 1},
                                                 {"checksum", report.file.checksum},
                                                 {"pageCount", int(report.pageCount)}}});
    platform.SetJsonReply(
        QStringLiteral("GET"), QStringLiteral("/kqactivity-list/9100/"), 200,
        QJsonObject{{"id", 9100},
                    {"group", 304},
                    {"type", "survey"},
                    {"words", words},
                    {"survey", QJsonObject{{"id", 91005},
                                           {"file", QJsonObject{{"name", report.file.name},
                                                                {"url", report.file.url},
                                                                {"checksum", report.file.checksum}}}}}});
}

// Shows the pre-posted overlay on the demo circle and waits until its one
// row has its activity; false when it has not in time.
bool ShowOneReadyRow(PrepostActivityForm& overlay)
{
    // The row appears with the first reply but can be started from only when the second has given
    // the file's address, hence the wait for the address and not just for the row.
    overlay.SetCurrentGroup(DemoCircle());
    overlay.show();
    const PrepostActivityListForm* list = overlay.list_form();
    return QTest::qWaitFor(
        [list] {
            // Looked up again at each poll, because the list may have replaced its rows since the
            // last one.
            const PrepostActivityItemWidget* row = Row(list, 0);
            return list->list()->item_widget_list_.size() == 1 && row &&
                   !row->activity().survey.file.url.isEmpty();
        },
        kWaitMs);
}

}  // namespace

void PrepostListTest::initTestCase()
{
    platform_ = StartDemoAndLogIn();
    // A failed check here keeps Qt Test from running the tests, which use platform_ unchecked.
    QVERIFY(platform_);
}

// Runs before each data row as well, so the counts of requests and boxes in a case start at zero.
void PrepostListTest::init()
{
    MessageBoxForm::ResetSeam();
    platform_->ClearReplies();
    platform_->ClearRequests();
}

// The list looks the same before an answer and after an empty one. So the test first waits for the
// request and then watches for a full second that the list does not show up.
void PrepostListTest::ACircleWithoutPrepostedReportsShowsNoRow()
{
    PrepostActivityListForm list;
    VLFavoGroup circle = DemoCircle();
    circle.id = 312;
    list.SetCurrentGroup(circle);
    list.show();
    QTRY_COMPARE_WITH_TIMEOUT(Requests(*platform_, kListPath), 1, kWaitMs);
    // The query names the circle set above and the logged-in user.
    QCOMPARE(platform_->Requests(kListPath).at(0).QueryItem(QStringLiteral("groupId")),
             QStringLiteral("312"));
    QCOMPARE(platform_->Requests(kListPath).at(0).QueryItem(QStringLiteral("userId")),
             QStringLiteral("1001"));
    QVERIFY(!QTest::qWaitFor([&] { return list.list_container()->isVisible(); }, 1000));
    QVERIFY(list.list()->item_widget_list_.isEmpty());
    QVERIFY(!list.start_button()->isEnabled());
}

// Looks first at the demo's own report and then at a scripted one with no words and a long name.
// Hiding the list empties it and showing it loads it again, which is how the second entry gets in.
void PrepostListTest::RowsShowTheirReports()
{
    PrepostActivityListForm list;
    list.SetCurrentGroup(DemoCircle());
    list.show();
    QTRY_COMPARE_WITH_TIMEOUT(list.list()->item_widget_list_.size(), 1, kWaitMs);
    QVERIFY(list.list_container()->isVisible());
    PrepostActivityItemWidget* row = Row(&list, 0);
    // The single row is selected without a click, and that is what makes the start button usable.
    QVERIFY(row->IsSelected());
    QVERIFY(list.start_button()->isEnabled());
    QCOMPARE(row->entry().activity, 9009);
    // The words come with the activity's own reply, after the row is there, so they are waited
    // for.
    QTRY_COMPARE_WITH_TIMEOUT(row->text_label()->text(), QStringLiteral("期末复习计划，下周一早上八点开讲。"),
                              kWaitMs);
    QCOMPARE(row->file_name_label()->text(), QStringLiteral("期末复习计划.pdf"));
    // A selected row stays selected when clicked.
    QTest::mouseClick(row, Qt::LeftButton);
    QVERIFY(row->IsSelected());
    list.hide();
    QVERIFY(list.list()->item_widget_list_.isEmpty());
    QVERIFY(!list.start_button()->isEnabled());

    // A report without words and with a long file name.
    VLReport report;
    report.pageCount = 1;
    report.file.checksum = QStringLiteral("0123456789abcdef0123456789abcdef");
    report.file.url = platform_->Origin() + QStringLiteral("/files/long");
    report.file.name =
        QStringLiteral("二〇二六年度第一学期高一年级语文教研组期末复习计划与课程安排总表（定稿）.pdf");
    SetOneEntryList(*platform_, report, QString());
    list.show();
    QTRY_COMPARE_WITH_TIMEOUT(list.list()->item_widget_list_.size(), 1, kWaitMs);
    row = Row(&list, 0);
    // The name arrives after the row too; checking the hidden words before it would pass too
    // early.
    QTRY_VERIFY_WITH_TIMEOUT(!row->file_name_label()->text().isEmpty(), kWaitMs);
    QVERIFY(row->text_label()->isHidden());
    // Without words the row shrinks to a fixed height.
    QCOMPARE(row->height(), 80);
    const QString shown = row->file_name_label()->text();
    // The name is shortened in the middle: its beginning and the extension stay readable.
    QVERIFY(shown.contains(QStringLiteral("…")));
    QVERIFY(shown.startsWith(QStringLiteral("二〇二六")));
    QVERIFY(shown.endsWith(QStringLiteral(".pdf")));
}

// Follows one start through all its steps, from the main overlay to the signal that begins the
// voice report. Each request may be made once, although start is pressed twice, and the finished
// start must close the overlay and take the report off the list.
void PrepostListTest::StartsAReportAndHandsItOverOnce()
{
    MainFormStressForm overlay(nullptr);
    overlay.OnCurrentGroupInfoUpdated(FavoOf(DemoCircle()), VLFavoGroupDetail());
    overlay.OnPrePostPushButtonClicked();
    PrepostActivityListForm* list = overlay.prepost_activity_form()->list_form();
    QTRY_COMPARE_WITH_TIMEOUT(list->list()->item_widget_list_.size(), 1, kWaitMs);
    PrepostActivityItemWidget* row = Row(list, 0);
    // The checksum names the page folder prepared below, so it has to be known first.
    QTRY_VERIFY_WITH_TIMEOUT(!row->activity().survey.file.checksum.isEmpty(), kWaitMs);
    // Page 1 is on disk already: it is not fetched again.
    VLReport probe;
    // PageFolder reads nothing but the checksum, so an otherwise empty report will do.
    probe.file.checksum = row->activity().survey.file.checksum;
    const QString folder = PageFolder(probe);
    QDir().mkpath(folder);
    QImage first(64, 36, QImage::Format_ARGB32);
    first.fill(Qt::blue);
    QVERIFY(first.save(folder + QStringLiteral("/1.png")));

    QSignalSpy begun(SignalForwarder::instance(), &SignalForwarder::PrepostReportBegin);
    list->start_button()->click();
    // A disabled button ignores click(), so the second press below calls the handler directly to
    // test the list's own guard.
    QVERIFY(!list->start_button()->isEnabled());
    // Pressed again while the start runs: nothing more happens.
    list->OnBeginLiveButtonClicked();
    QTRY_COMPARE_WITH_TIMEOUT(begun.count(), 1, kWaitMs);
    // One more second, in which a second start would show itself by its signal.
    QVERIFY(!QTest::qWaitFor([&] { return begun.count() > 1; }, 1000));

    // Of the three pages, the one placed on disk is not asked for, and the other two are fetched
    // once each.
    QCOMPARE(Requests(*platform_, kDemoPages + QStringLiteral("/PDF/1")), 0);
    QCOMPARE(Requests(*platform_, kDemoPages + QStringLiteral("/PDF/2")), 1);
    QCOMPARE(Requests(*platform_, kDemoPages + QStringLiteral("/PDF/3")), 1);
    for (int n = 1; n <= 3; ++n)
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/%1.png").arg(n)));
    const QList<vltest::ReceivedRequest> address =
        platform_->Requests(QStringLiteral("/kqget-aliyun-live-push-source/"));
    // One request for the push address shows that the second press started nothing of its own.
    QCOMPARE(address.size(), 1);
    QCOMPARE(address.at(0).QueryItem(QStringLiteral("activity")), QStringLiteral("9009"));
    QCOMPARE(Requests(*platform_, QStringLiteral("/kqsurvey-switch-to-live/9009/")), 1);

    // The signal carries the report first and the circle second.
    const VLReport report = begun.at(0).at(0).value<VLReport>();
    QCOMPARE(report.id, qint64(9009));
    // The report was listed as pre-posted with status 0; it is handed over as live with 1.
    QCOMPARE(report.status, 1);
    QVERIFY(report.withVoice);
    QCOMPARE(report.pageCount, qint64(3));
    QCOMPARE(report.file.checksum, probe.file.checksum);
    QCOMPARE(report.text, QStringLiteral("期末复习计划，下周一早上八点开讲。"));
    QCOMPARE(begun.at(0).at(1).value<VLFavoGroup>().id, DemoCircle().id);
    // The pre-posted overlay is closed for the voice report.
    QVERIFY(!overlay.PageStack().contains(overlay.prepost_activity_form()));
    QVERIFY(!overlay.IsFullWindow());

    // The server has it live: it is listed no more.
    overlay.OnPrePostPushButtonClicked();
    // The second load since the test began. The empty list is judged only after this request,
    // since before it the list is empty anyway.
    QTRY_COMPARE_WITH_TIMEOUT(Requests(*platform_, kListPath), 2, kWaitMs);
    QVERIFY(!QTest::qWaitFor([&] { return !list->list()->item_widget_list_.isEmpty(); }, 1000));
}

// Page 2 fails while page 1 arrives. The user may retry or give up, and whatever has been fetched
// is kept for the next attempt.
void PrepostListTest::AFailedPageAsksToRetry()
{
    VLReport report = StoredReport(*platform_, QStringLiteral("/files/retried"), 2);
    SetOneEntryList(*platform_, report, QStringLiteral("重试"));
    platform_->SetReply(QStringLiteral("GET"), QStringLiteral("/files/retried/PDF/2"), 500, QByteArray("{}"));
    PrepostActivityForm overlay;
    QVERIFY(ShowOneReadyRow(overlay));
    PrepostActivityListForm* list = overlay.list_form();

    // Retried once, still failing, then declined: nothing more is asked for.
    MessageBoxForm::SetNextAnswer(1);
    // Answers are used in order: the 1 above retries after the first failure, and this 0 declines
    // after the second.
    MessageBoxForm::SetNextAnswer(0);
    QSignalSpy begun(list, &PrepostActivityListForm::BeginPrepostedReport);
    list->start_button()->click();
    QTRY_COMPARE_WITH_TIMEOUT(MessageBoxForm::ShownBoxes().size(), 2, kWaitMs);
    for (const MessageBoxForm::Shown& shown : MessageBoxForm::ShownBoxes()) {
        // Type 0 is a question, so the user is offered a choice each time.
        QCOMPARE(shown.type, 0);
        QCOMPARE(shown.text, QStringLiteral("报告文件下载失败，是否重试？"));
    }
    QTRY_VERIFY_WITH_TIMEOUT(list->start_button()->isEnabled(), kWaitMs);
    // The first try and its retry ask for page 2 twice. Page 1 was stored by the first try and is
    // not asked for again.
    QCOMPARE(Requests(*platform_, QStringLiteral("/files/retried/PDF/2")), 2);
    QCOMPARE(Requests(*platform_, QStringLiteral("/files/retried/PDF/1")), 1);
    // The push address comes after the pages, so a start with a missing page must not reach it.
    QCOMPARE(Requests(*platform_, QStringLiteral("/kqget-aliyun-live-push-source/")), 0);

    // The page is back: a new press fetches it alone and starts the report.
    platform_->SetReply(QStringLiteral("GET"), QStringLiteral("/files/retried/PDF/2"), 200, PagePdf(2),
                        {{QStringLiteral("Content-Type"), QStringLiteral("application/pdf")}});
    list->start_button()->click();
    QTRY_COMPARE_WITH_TIMEOUT(begun.count(), 1, kWaitMs);
    // Still 1, after a third attempt: the page on disk outlasts the declined start.
    QCOMPARE(Requests(*platform_, QStringLiteral("/files/retried/PDF/1")), 1);
    QCOMPARE(Requests(*platform_, QStringLiteral("/kqsurvey-switch-to-live/9100/")), 1);
}

void PrepostListTest::AHostileReportIsRefusedWithoutARetry_data()
{
    QTest::addColumn<QString>("hostile");
    // Another user's page that would take 600 MB to render.
    QTest::newRow("a page of 600 MB") << "page";
    // The server's word for a count that no document may have.
    QTest::newRow("fifty million pages") << "pages";
}

// Both rows must end in one plain refusal. A retry would bring the same document again, so the
// list shows a toast and asks nothing.
void PrepostListTest::AHostileReportIsRefusedWithoutARetry()
{
    QFETCH(QString, hostile);
    // The bound of 64 MB lies far below the 600 MB that the nested page would need.
    const vltest::ScopedSetting memory(QStringLiteral("documents/memory_bound_mb"), 64);
    const QString path = QStringLiteral("/files/hostile-") + hostile;
    VLReport report = StoredReport(*platform_, path, 2);
    if (hostile == QLatin1String("page")) {
        // Page 2 of the stored report is replaced by the costly one, and page 1 stays an ordinary
        // page.
        const QString nested = vltest::SandboxEnvironment::Current()->Root() + QStringLiteral("/nested.pdf");
        QVERIFY(vltest::WriteNestedSavesPdf(nested, 1000000));
        QFile file(nested);
        QVERIFY(file.open(QIODevice::ReadOnly));
        platform_->PutFile(path + QStringLiteral("/PDF/2"), file.readAll(),
                           QStringLiteral("application/pdf"));
    } else {
        // Just the count is changed. The platform still holds two pages, so the refusal has to
        // rest on the number in the list's reply.
        report.pageCount = 50000000;
    }
    SetOneEntryList(*platform_, report, QStringLiteral("有害页面"));
    PrepostActivityForm overlay;
    QVERIFY(ShowOneReadyRow(overlay));
    PrepostActivityListForm* list = overlay.list_form();

    QSignalSpy begun(list, &PrepostActivityListForm::BeginPrepostedReport);
    list->start_button()->click();
    QTRY_COMPARE_WITH_TIMEOUT(MessageBoxForm::ShownBoxes().size(), 1, kWaitMs);
    // Type 1 is a toast, where a failed download would show the question of type 0.
    QCOMPARE(MessageBoxForm::ShownBoxes().at(0).type, 1);
    QCOMPARE(MessageBoxForm::ShownBoxes().at(0).text, QStringLiteral("报告文件过于复杂，无法开始报告"));
    QTRY_VERIFY_WITH_TIMEOUT(list->start_button()->isEnabled(), kWaitMs);
    // Half a second more, in which a late retry question would appear.
    QVERIFY(!QTest::qWaitFor([&] { return MessageBoxForm::ShownBoxes().size() > 1; }, 500));
    QCOMPARE(begun.count(), 0);
    QCOMPARE(Requests(*platform_, QStringLiteral("/kqget-aliyun-live-push-source/")), 0);
    // The refused page must not be left in the folder, where a later start would take it for a
    // fetched one.
    QVERIFY(!QFileInfo::exists(PageFolder(report) + QStringLiteral("/2.png")));
}

// One row for each point at which the list can be closed during a start. Only a switch that
// succeeds after the close has changed something on the server, so that row alone expects a
// request to undo it.
void PrepostListTest::ClosingTheListEndsItsStart_data()
{
    QTest::addColumn<QString>("held");      // the step under way as the list closes
    QTest::addColumn<int>("switched_off");  // how often the report is switched off again
    QTest::newRow("a page download that never answers") << "page" << 0;
    QTest::newRow("the retry question") << "retry" << 0;
    QTest::newRow("a live switch answered after the close") << "switch" << 1;
    QTest::newRow("a live switch refused after the close") << "refused" << 0;
}

// Closes the list in the middle of a start, opens it again to see that nothing is blocked, and
// then puts another page on top to see that the ended start does not disturb it.
void PrepostListTest::ClosingTheListEndsItsStart()
{
    QFETCH(QString, held);
    QFETCH(int, switched_off);
    const QString document = QStringLiteral("/files/closed-") + held;
    const QString page = document + QStringLiteral("/PDF/1");
    const QString switch_path = QStringLiteral("/kqsurvey-switch-to-live/9100/");
    const QString switch_off_path = QStringLiteral("/kqsurvey-switch-to-off/9100/");
    const bool switching = held == QLatin1String("switch") || held == QLatin1String("refused");
    VLReport report = StoredReport(*platform_, document, 1);
    SetOneEntryList(*platform_, report, QStringLiteral("关闭后"));
    // Holds the chosen step: the page download hangs, the download fails so that the question
    // opens, or the live switch answers 1.5 seconds late with 200 or 500.
    if (held == QLatin1String("page"))
        platform_->SetHangingReply(QStringLiteral("GET"), page);
    if (held == QLatin1String("retry"))
        platform_->SetReply(QStringLiteral("GET"), page, 500, QByteArray("{}"));
    if (switching)
        platform_->SetReply(QStringLiteral("PUT"), switch_path, held == QLatin1String("switch") ? 200 : 500,
                            QByteArray("{}"),
                            {{QStringLiteral("Content-Type"), QStringLiteral("application/json")}}, 1500);
    MainFormStressForm overlay(nullptr);
    overlay.OnCurrentGroupInfoUpdated(FavoOf(DemoCircle()), VLFavoGroupDetail());
    overlay.OnPrePostPushButtonClicked();
    PrepostActivityListForm* list = overlay.prepost_activity_form()->list_form();
    QTRY_COMPARE_WITH_TIMEOUT(list->list()->item_widget_list_.size(), 1, kWaitMs);
    // The address is needed before the start, as the page is fetched from it.
    QTRY_VERIFY_WITH_TIMEOUT(!Row(list, 0)->activity().survey.file.url.isEmpty(), kWaitMs);

    QSignalSpy begun(SignalForwarder::instance(), &SignalForwarder::PrepostReportBegin);
    if (held == QLatin1String("retry")) {
        // The list closes while it asks; the retry confirmed then fetches nothing.
        MessageBoxForm::SetNextAnswer(1, [&]() { list->close_button()->click(); });
        // Would decline a second question, after a check that should not run.
        MessageBoxForm::SetNextAnswer(0);
        // The queued answer closes the list while the question is open and then confirms the
        // retry, so the confirmation reaches a start that has already ended.
        list->start_button()->click();
        QTRY_COMPARE_WITH_TIMEOUT(MessageBoxForm::ShownBoxes().size(), 1, kWaitMs);
        // One request was made before the question; a second would mean that the ended start went
        // on.
        QVERIFY(!QTest::qWaitFor([&]() { return Requests(*platform_, page) > 1; }, 1500));
    } else {
        list->start_button()->click();
        // The close must fall while the held request is under way, so the test waits for it to
        // reach the platform.
        QTRY_COMPARE_WITH_TIMEOUT(Requests(*platform_, switching ? switch_path : page), 1, kWaitMs);
        list->close_button()->click();
    }
    QVERIFY(overlay.PageStack().isEmpty());
    // A switch answered after the close made the report live for nobody.
    if (switched_off > 0) {
        // The switch comes back with 200 after the close, so the list has to turn the report off
        // again, once and with status 2.
        QTRY_COMPARE_WITH_TIMEOUT(Requests(*platform_, switch_off_path), switched_off, kWaitMs);
        QCOMPARE(platform_->Requests(switch_off_path).at(0).body, QByteArray("{\"status\":2}"));
    }

    // Opened again, the report can be started at once.
    overlay.OnPrePostPushButtonClicked();
    QTRY_COMPARE_WITH_TIMEOUT(list->list()->item_widget_list_.size(), 1, kWaitMs);
    // The limit is 5 seconds, not kWaitMs, because the new list must not wait for the old request.
    // In the first row that request never answers.
    QTRY_VERIFY_WITH_TIMEOUT(list->start_button()->isEnabled(), 5000);
    // Closed for another page: what the ended start still hears leaves that
    // page on top and begins no report.
    list->close_button()->click();
    overlay.OnPostReportPushButtonClicked();
    // The stack is noted now and compared after the wait, so a page closed or added by the old
    // start would show.
    const QVector<QWidget*> pages = overlay.PageStack();
    QCOMPARE(pages.size(), 1);
    // Three seconds are twice the delay of the switch, so its late answer falls before or within
    // this wait.
    QVERIFY(!QTest::qWaitFor([&]() { return begun.count() > 0; }, 3000));
    QCOMPARE(overlay.PageStack(), pages);
    QVERIFY(overlay.IsFullWindow());
    // Checked again at the end for all rows. For the three that expect 0 this is where an unwanted
    // switch-off would be found.
    QCOMPARE(Requests(*platform_, switch_off_path), switched_off);
}

// The counterpart of the late switch above. There the late answer is undone because nobody wants
// the report any more; here a newer start has made the same report live, and undoing the old one
// would switch the running report off.
void PrepostListTest::AReportStartedAgainStaysLive()
{
    const QString switch_path = QStringLiteral("/kqsurvey-switch-to-live/9100/");
    const QString switch_off_path = QStringLiteral("/kqsurvey-switch-to-off/9100/");
    VLReport report = StoredReport(*platform_, QStringLiteral("/files/again"), 1);
    SetOneEntryList(*platform_, report, QStringLiteral("再次开始"));
    // The first live switch answers once the second has; the next ones at once.
    platform_->SetHeldReply(QStringLiteral("PUT"), switch_path, 200, QJsonObject());
    PrepostActivityForm overlay;
    QVERIFY(ShowOneReadyRow(overlay));
    PrepostActivityListForm* list = overlay.list_form();
    QSignalSpy begun(list, &PrepostActivityListForm::BeginPrepostedReport);
    list->start_button()->click();
    // The first start is now stuck at its switch, whose answer is held back.
    QTRY_COMPARE_WITH_TIMEOUT(Requests(*platform_, switch_path), 1, kWaitMs);

    // Closed and opened again, the report is started anew before the first
    // switch answers: the newer switch decides, and the report stays live.
    overlay.hide();
    // Hiding ended the first start, and showing the overlay again loads the list anew.
    QVERIFY(ShowOneReadyRow(overlay));
    QTRY_VERIFY_WITH_TIMEOUT(list->start_button()->isEnabled(), kWaitMs);
    list->start_button()->click();
    // The signal can come only from the second start, as the first switch is still unanswered.
    QTRY_COMPARE_WITH_TIMEOUT(begun.count(), 1, kWaitMs);
    QCOMPARE(Requests(*platform_, switch_path), 2);
    // Releases one reply, the answer to the first switch, after the report has already begun.
    QCOMPARE(platform_->ReleaseHeldReplies(QStringLiteral("PUT"), switch_path), 1);
    // Seven seconds give the late answer ample time to be handled. A single switch-off request in
    // that time fails the test.
    QVERIFY(!QTest::qWaitFor([&]() { return Requests(*platform_, switch_off_path) > 0; }, 7000));
    // The late answer also must not begin the report a second time.
    QCOMPARE(begun.count(), 1);
}

// One row for each kind of request that a start makes. A download that gets no answer leads to the
// retry question of type 0, the other two to a toast of type 1.
void PrepostListTest::EveryStepEndsAtTheIdleBound_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");  // the request that never answers
    QTest::addColumn<int>("type");      // of what the list shows: a question or a toast
    QTest::addColumn<QString>("text");
    QTest::newRow("a page download") << "GET"
                                     << "/files/bounded/PDF/1" << 0
                                     << QStringLiteral("报告文件下载失败，是否重试？");
    QTest::newRow("the push address")
        << "GET"
        << "/kqget-aliyun-live-push-source/" << 1 << QStringLiteral("请求失败，请重新尝试");
    QTest::newRow("the live switch") << "PUT"
                                     << "/kqsurvey-switch-to-live/9100/" << 1
                                     << QStringLiteral("请求失败，请重新尝试");
}

// A request that gets no answer must not leave the list waiting for good. After the idle bound the
// step counts as failed, the user is told once, and the start button comes back.
void PrepostListTest::EveryStepEndsAtTheIdleBound()
{
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(int, type);
    QFETCH(QString, text);
    // 800 ms keeps the case short; the waits below allow far more, so they do not depend on the
    // exact moment.
    const vltest::ScopedSetting bound(QStringLiteral("network/idle_bound_ms"), 800);
    VLReport report = StoredReport(*platform_, QStringLiteral("/files/bounded"), 1);
    SetOneEntryList(*platform_, report, QStringLiteral("有界"));
    // The hanging path is none of those that fill the row, so the list still gets ready and the
    // start stops at the chosen step.
    platform_->SetHangingReply(method, path);
    PrepostActivityForm overlay;
    QVERIFY(ShowOneReadyRow(overlay));
    PrepostActivityListForm* list = overlay.list_form();

    QSignalSpy begun(list, &PrepostActivityListForm::BeginPrepostedReport);
    // Declines the retry, or closes the toast.
    MessageBoxForm::SetNextAnswer(0);
    list->start_button()->click();
    QTRY_COMPARE_WITH_TIMEOUT(MessageBoxForm::ShownBoxes().size(), 1, kWaitMs);
    QCOMPARE(MessageBoxForm::ShownBoxes().at(0).type, type);
    QCOMPARE(MessageBoxForm::ShownBoxes().at(0).text, text);
    QTRY_VERIFY_WITH_TIMEOUT(list->start_button()->isEnabled(), kWaitMs);
    // Whichever step was given up, no report may begin.
    QCOMPARE(begun.count(), 0);
}
