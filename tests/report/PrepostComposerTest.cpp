/*
 * Works the composer through its own widgets and checks what it posts, what it asks and what it
 * leaves behind. A case first scripts the platform's replies, the next chosen file and the next
 * message box answers, and then clicks. Signal spies and the platform's request log tell how far a
 * run has come, so a case can leave it at a chosen stage. The platform and its login are shared by
 * the whole class, and init() clears the scripted replies, the log and the boxes before each case.
 */
#include "PrepostComposerTest.h"

#include "MeetingsTestSupport.h"
#include "ReportTestSupport.h"
#include "ScopedSetting.h"
#include "activities/ContentSettingWidget.h"
#include "common/SignalForwarder.h"
#include "report/ReportDocumentChain.h"
#include "report/prepost/CreatePrepostActivityForm.h"
#include "report/prepost/PrepostActivityForm.h"
#include "report/prepost/PrepostActivityItemWidget.h"
#include "report/prepost/PrepostActivityListForm.h"
#include "upload/FileProcessForm.h"
#include "widgets/FileDialogHelper.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/list/ListForm.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QThreadPool>

using namespace meetingstest;
using reporttest::Md5Of;

namespace {

// A request on this path in the log marks the tickets stage of a run.
const QString kTicketPath = QStringLiteral("/kqqc-upload-request/");
const QString kPostPath = QStringLiteral("/kqactivity-new-with-survey/");
const QString kListPath = QStringLiteral("/vledu/queryActivityInfoByUserInGroup/");

// Looks a row up by the document's checksum, so that a test does not depend on the order of the
// list. It gives null while the row is missing, which lets a waiting check poll it until the list
// has loaded.
PrepostActivityItemWidget* RowOf(const PrepostActivityListForm* list, const QString& checksum)
{
    for (ListFormItemWidget* row : list->list()->item_widget_list_) {
        auto* report_row = qobject_cast<PrepostActivityItemWidget*>(row);
        if (report_row && report_row->entry().checksum == checksum)
            return report_row;
    }
    return nullptr;
}

// The texts come in the order of the boxes. Comparing the whole list with one expected text
// therefore also proves that no second box came up.
QStringList ShownTexts()
{
    QStringList texts;
    for (const MessageBoxForm::Shown& shown : MessageBoxForm::ShownBoxes())
        texts.append(shown.text);
    return texts;
}

}  // namespace

void PrepostComposerTest::initTestCase()
{
    platform_ = StartDemoAndLogIn();
    // Qt Test runs no test function after a failed initTestCase, so the tests use platform_
    // without checking it.
    QVERIFY(platform_);
}

// Runs before each test and before each data row. The tests compare absolute counts of requests
// and boxes, which leftovers of an earlier case would spoil.
void PrepostComposerTest::init()
{
    MessageBoxForm::ResetSeam();
    FileDialogHelper::Reset();
    platform_->ClearReplies();
    platform_->ClearRequests();
}

void PrepostComposerTest::PrePostsAThreePagePdfThatTheListThenShows()
{
    // Three pages here must come back as pageCount 3 in the post and as page_count 3 in the new
    // row.
    const QString pdf = reporttest::WriteReportPdf(QStringLiteral("期中复习.pdf"), 3);
    PrepostActivityForm overlay;
    overlay.SetCurrentGroup(DemoCircle());
    overlay.resize(1280, 800);
    overlay.show();
    PrepostActivityListForm* list = overlay.list_form();
    // The demo circle has one pre-posted report of its own. Waiting for it here makes the later
    // count of 2 mean exactly one new report.
    QTRY_COMPARE_WITH_TIMEOUT(list->list()->item_widget_list_.size(), 1, kWaitMs);

    list->add_button()->click();
    QCOMPARE(overlay.currentWidget(), overlay.create_page());
    // The list drops its rows when the composer takes its place, so the row found at the end must
    // come from a fresh load.
    QVERIFY(list->list()->item_widget_list_.isEmpty());
    CreatePrepostActivityForm* form = overlay.create_form();
    QCOMPARE(form->findChild<QLabel*>(QStringLiteral("title_label_"))->text(), QStringLiteral("添加预发布"));
    QVERIFY(!form->confirm_button()->isEnabled());
    QSignalSpy ready(form->chain(), &ReportDocumentChain::DocumentReady);
    FileDialogHelper::SetNextResult(pdf);
    form->file_button()->click();
    QVERIFY(form->file_process_form());
    // Members mentioned while the pages go up stay in the post.
    form->SetAtMemberInfoList({}, {1002, 1005}, false);
    QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, kWaitMs);
    QVERIFY(form->confirm_button()->isEnabled());

    form->content_setting_widget()->text_edit()->setPlainText(QStringLiteral("期中复习要点"));
    // The toggle is on in an empty composer, as the end of this test checks, so an allowBullet of
    // 0 in the post can come only from this line.
    form->bullet_toggle()->setChecked(false);
    QSignalSpy confirmed(form, &CreatePrepostActivityForm::ConfirmPrepost);
    // ReportBegin must stay silent: a pre-posted report is stored for later and does not start.
    QSignalSpy begun(SignalForwarder::instance(), &SignalForwarder::ReportBegin);
    MessageBoxForm::SetNextAnswer(1);
    // From here on the log holds what the confirmation sends, without the requests of the list and
    // the uploads.
    platform_->ClearRequests();
    form->confirm_button()->click();
    // The button goes off within the click itself, before the platform has answered, so a second
    // click cannot post the report twice.
    QVERIFY(!form->confirm_button()->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(confirmed.count(), 1, kWaitMs);
    QTRY_COMPARE(ShownTexts(), QStringList{QStringLiteral("预发布成功，请在预发布列表中查看")});
    QCOMPARE(begun.count(), 0);

    const QList<vltest::ReceivedRequest> posts = platform_->Requests(kPostPath);
    QCOMPARE(posts.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(posts.at(0).body).object();
    QCOMPARE(body.value(QStringLiteral("words")).toString(), QStringLiteral("期中复习要点"));
    QCOMPARE(body.value(QStringLiteral("group")).toInt(), DemoCircle().id);
    // Both members were set while the document was still on its way, so finishing the document
    // must not reset the mentions.
    QCOMPARE(body.value(QStringLiteral("at_list")).toArray(), QJsonArray({1002, 1005}));
    const QJsonObject survey = body.value(QStringLiteral("survey")).toObject();
    const QJsonObject detail = survey.value(QStringLiteral("detail")).toObject();
    QCOMPARE(detail.value(QStringLiteral("status")).toInt(), 0);
    QCOMPARE(detail.value(QStringLiteral("allowBullet")).toInt(), 0);
    QCOMPARE(detail.value(QStringLiteral("withVoice")).toInt(), 1);
    QCOMPARE(detail.value(QStringLiteral("pageCount")).toInt(), 3);
    // The post carries the MD5 of the chosen PDF itself, and the same value finds the report's row
    // in the list below.
    QCOMPARE(survey.value(QStringLiteral("file")).toObject().value(QStringLiteral("checksum")).toString(),
             Md5Of(pdf));

    // Back on the list, which loads again and shows the report with status 0.
    QCOMPARE(overlay.currentWidget(), overlay.list_page());
    QTRY_VERIFY_WITH_TIMEOUT(RowOf(list, Md5Of(pdf)), kWaitMs);
    QCOMPARE(list->list()->item_widget_list_.size(), 2);
    QCOMPARE(RowOf(list, Md5Of(pdf))->entry().status, 0);
    QCOMPARE(RowOf(list, Md5Of(pdf))->entry().page_count, 3);
    QVERIFY(list->start_button()->isEnabled());
    // The composer is empty for the next report.
    QVERIFY(!form->file_process_form());
    QVERIFY(form->content_setting_widget()->text_edit()->toPlainText().isEmpty());
    QVERIFY(form->bullet_toggle()->isChecked() && form->tip_toggle()->isChecked());
    QVERIFY(!form->confirm_button()->isEnabled());
    QVERIFY(form->report().at_list.isEmpty());
}

// Eight of the twelve pairs of stage and road. The card is tried at all four stages, return and
// close at two each, so that between them they also cover all four.
void PrepostComposerTest::EveryRoadOutStopsTheRun_data()
{
    QTest::addColumn<QString>("stage");  // where the run is when it is left
    QTest::addColumn<QString>("road");   // "card", "return" or "close"
    QTest::newRow("card during the conversion") << "conversion"
                                                << "card";
    QTest::newRow("card during the tickets") << "tickets"
                                             << "card";
    QTest::newRow("card during the uploads") << "uploads"
                                             << "card";
    QTest::newRow("card once ready") << "ready"
                                     << "card";
    QTest::newRow("return during the conversion") << "conversion"
                                                  << "return";
    QTest::newRow("return during the uploads") << "uploads"
                                               << "return";
    QTest::newRow("close during the tickets") << "tickets"
                                              << "close";
    QTest::newRow("close once ready") << "ready"
                                      << "close";
}

// Holds a run at the given stage, leaves it by the given road and then looks for leftovers: late
// signals, busy threads, open documents, extra boxes or a post. At the end a second file goes
// through the same form, which shows that the abandoned run blocks nothing.
void PrepostComposerTest::EveryRoadOutStopsTheRun()
{
    QFETCH(QString, stage);
    QFETCH(QString, road);
    // Forty pages keep the conversion busy long enough to be left in the middle. Two are enough
    // for the other stages, which are held by the platform's replies instead.
    const QString pdf = reporttest::WriteReportPdf(QStringLiteral("%1-%2.pdf").arg(stage, road),
                                                   stage == QLatin1String("conversion") ? 40 : 2);
    if (stage == QLatin1String("tickets"))
        platform_->SetHangingReply(QStringLiteral("GET"), kTicketPath);
    // The upload's answer is held back for 3 seconds, so the run is still uploading when the form
    // is left.
    if (stage == QLatin1String("uploads"))
        platform_->SetReply(QStringLiteral("POST"), QStringLiteral("/upload/"), 200,
                            QByteArray(R"({"hash":"h","key":"k"})"), {}, 3000);
    // A ticket that never answers stays in flight for the whole case.
    const vltest::ScopedSetting no_idle_bound(QStringLiteral("network/idle_bound_ms"), 600000);
    // Documents that were open before this case are counted first, and the end compares with this
    // number instead of zero.
    const int open_elsewhere = reporttest::OpenReportPdfs();
    CreatePrepostActivityForm form;
    form.SetCurrentGroup(DemoCircle());
    form.show();
    QSignalSpy progress(form.chain(), &ReportDocumentChain::Progress);
    QSignalSpy ready(form.chain(), &ReportDocumentChain::DocumentReady);
    QSignalSpy failed(form.chain(), &ReportDocumentChain::Failed);
    FileDialogHelper::SetNextResult(pdf);
    form.file_button()->click();
    // The first progress signal shows that the conversion is under way with most of its 40 pages
    // still to come.
    if (stage == QLatin1String("conversion"))
        QTRY_VERIFY_WITH_TIMEOUT(progress.count() >= 1, kWaitMs);
    // The logged request shows that the ticket was asked for; its reply hangs, so the run stays at
    // this stage.
    if (stage == QLatin1String("tickets"))
        QTRY_VERIFY_WITH_TIMEOUT(!platform_->Requests(kTicketPath).isEmpty(), kWaitMs);
    if (stage == QLatin1String("uploads"))
        QTRY_VERIFY_WITH_TIMEOUT(!platform_->Requests(QStringLiteral("/upload/")).isEmpty(), kWaitMs);
    if (stage == QLatin1String("ready"))
        QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, kWaitMs);
    // The chain counts as running while it converts or uploads. During the wait for a ticket and
    // once the document is ready it does not, yet leaving must clean up in those stages too.
    const bool running = stage == QLatin1String("conversion") || stage == QLatin1String("uploads");
    QCOMPARE(form.chain()->IsRunning(), running);

    QSignalSpy returned(&form, &CreatePrepostActivityForm::ReturnForm);
    QSignalSpy closed(&form, &CreatePrepostActivityForm::CancelPrepostReport);
    // The answer has to be queued before the click, because the click opens the question. Here 1
    // confirms it.
    MessageBoxForm::SetNextAnswer(1);
    if (road == QLatin1String("card"))
        form.file_process_form()->OnCancelButtonClicked();
    else if (road == QLatin1String("return"))
        form.return_button()->click();
    else
        form.close_button()->click();
    // The card words its question by the stage: it asks to delete a ready file but to cancel one
    // still under way. Return and close each ask the same at every stage and warn that the edits
    // are lost.
    const QString question =
        road == QLatin1String("card")
            ? (stage == QLatin1String("ready") ? QStringLiteral("删除文件？") : QStringLiteral("取消上传？"))
        : road == QLatin1String("return") ? QStringLiteral("返回预发布列表？（已编辑的内容将不会保存）")
                                          : QStringLiteral("取消预发布？（已编辑的内容将不会保存）");
    QCOMPARE(ShownTexts(), QStringList{question});
    // Each road has its own signal, and removing the card sends neither: the user stays in the
    // composer.
    QCOMPARE(returned.count(), road == QLatin1String("return") ? 1 : 0);
    QCOMPARE(closed.count(), road == QLatin1String("close") ? 1 : 0);
    QVERIFY(!form.file_process_form());
    QVERIFY(form.file_button()->isVisible());
    QVERIFY(!form.confirm_button()->isEnabled());

    // The jobs stop at their next check and are heard of no more.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(kWaitMs));
    QVERIFY(!form.chain()->IsRunning());
    // With 40 pages, fewer than 40 progress signals prove that the conversion was cut short and
    // did not merely finish quietly.
    if (stage == QLatin1String("conversion"))
        QVERIFY(progress.count() < 40);
    // Watches for half a second and passes only if no further DocumentReady arrives. In the ready
    // stage one signal was counted before the form was left, so there the limit is 1 instead of 0.
    QVERIFY(!QTest::qWaitFor([&] { return ready.count() > (stage == QLatin1String("ready") ? 1 : 0); }, 500));
    // Leaving is not a failure: the chain reports none, and the question stays the one box shown.
    QCOMPARE(failed.count(), 0);
    QCOMPARE(ShownTexts().size(), 1);
    QCOMPARE(platform_->Requests(kPostPath).size(), 0);
    // The document went with its run, whatever of it is still under way.
    QTRY_COMPARE_WITH_TIMEOUT(reporttest::OpenReportPdfs(), open_elsewhere, kWaitMs);

    // The next file starts afresh.
    platform_->ClearReplies();
    // One page, where the abandoned document had 2 or 40, so a PageCount of 1 cannot be a
    // leftover.
    const QString next = reporttest::WriteReportPdf(QStringLiteral("next-%1-%2.pdf").arg(stage, road), 1);
    FileDialogHelper::SetNextResult(next);
    form.file_button()->click();
    QTRY_VERIFY_WITH_TIMEOUT(form.confirm_button()->isEnabled(), kWaitMs);
    QCOMPARE(form.chain()->PageCount(), 1);
    QCOMPARE(form.chain()->DocumentFile().checksum, Md5Of(next));
}

// In the answer column 0 declines the question and 1 confirms it. With nothing entered no question
// is expected, and the form is left at once.
void PrepostComposerTest::ReturnAndCloseAskOnlyWhenSomethingWasEntered_data()
{
    QTest::addColumn<bool>("summary");
    QTest::addColumn<bool>("mention");
    QTest::addColumn<bool>("close");
    QTest::addColumn<int>("answer");  // -1: no question
    QTest::newRow("nothing, return") << false << false << false << -1;
    QTest::newRow("nothing, close") << false << false << true << -1;
    QTest::newRow("a summary, return declined") << true << false << false << 0;
    QTest::newRow("a summary, close confirmed") << true << false << true << 1;
    QTest::newRow("a mention, return confirmed") << false << true << false << 1;
    QTest::newRow("a mention, close declined") << false << true << true << 0;
}

// The form counts as left when the answer is not 0, which covers both the confirmed question and
// the case without one. For "a summary, return declined" the answer is 0: no signal is sent, and
// the text must still be there. For "a mention, return confirmed" it is 1: the signal comes once,
// and the mentions are gone.
void PrepostComposerTest::ReturnAndCloseAskOnlyWhenSomethingWasEntered()
{
    QFETCH(bool, summary);
    QFETCH(bool, mention);
    QFETCH(bool, close);
    QFETCH(int, answer);
    CreatePrepostActivityForm form;
    if (summary)
        form.content_setting_widget()->text_edit()->setPlainText(QStringLiteral("摘要"));
    if (mention)
        form.SetAtMemberInfoList({}, {1002, 1005}, false);
    if (answer >= 0)
        MessageBoxForm::SetNextAnswer(answer);
    // Each button is watched through the signal of its own road.
    QSignalSpy left(&form, close ? &CreatePrepostActivityForm::CancelPrepostReport
                                 : &CreatePrepostActivityForm::ReturnForm);
    (close ? form.close_button() : form.return_button())->click();
    QCOMPARE(MessageBoxForm::ShownBoxes().size(), answer >= 0 ? 1 : 0);
    QCOMPARE(left.count(), answer != 0 ? 1 : 0);
    QCOMPARE(form.content_setting_widget()->text_edit()->toPlainText().isEmpty(), answer != 0 || !summary);
    // What was left goes with the form: the next report mentions nobody.
    QCOMPARE(form.report().at_list.isEmpty(), answer != 0 || !mention);
}

// The rows differ in when the post's answer arrives, before or after the user has decided, and in
// what the user decides.
void PrepostComposerTest::ACancelDuringThePostDropsItsAnswer_data()
{
    QTest::addColumn<bool>("close");
    QTest::addColumn<bool>("answered_while_asked");  // the post's answer arrives while the question is open
    QTest::addColumn<int>("answer");
    QTest::newRow("close confirmed before the answer") << true << false << 1;
    QTest::newRow("return confirmed while the answer arrives") << false << true << 1;
    QTest::newRow("close declined while the answer arrives") << true << true << 0;
}

// Cancels while the post is under way. A confirmed cancel must swallow the post's later answer,
// without signal or toast, and a declined one must let the post end as usual.
void PrepostComposerTest::ACancelDuringThePostDropsItsAnswer()
{
    QFETCH(bool, close);
    QFETCH(bool, answered_while_asked);
    QFETCH(int, answer);
    // The two flags print as 0 or 1, so each of the three rows gets a file name of its own.
    const QString pdf =
        reporttest::WriteReportPdf(QStringLiteral("withdrawn-%1-%2.pdf").arg(close).arg(answer), 1);
    // The delay of 1.5 seconds leaves room to click return or close between the post and its
    // answer.
    platform_->SetReply(QStringLiteral("POST"), kPostPath, 201, QByteArray(R"({"id":9300})"),
                        {{QStringLiteral("Content-Type"), QStringLiteral("application/json")}}, 1500);
    CreatePrepostActivityForm form;
    form.SetCurrentGroup(DemoCircle());
    QVERIFY(ChooseReadyDocument(form, pdf));
    form.content_setting_widget()->text_edit()->setPlainText(QStringLiteral("要撤回的预发布"));
    QSignalSpy confirmed(&form, &CreatePrepostActivityForm::ConfirmPrepost);
    form.confirm_button()->click();
    // What the post was made of is locked while it runs.
    const bool locked = !form.content_setting_widget()->isEnabled() && !form.file_process_form()->isEnabled();
    // The post has to reach the platform first, otherwise the cancel would not fall between the
    // request and its answer.
    QTRY_COMPARE_WITH_TIMEOUT(platform_->Requests(kPostPath).size(), 1, kWaitMs);
    // Its answer comes 1.5 s after the post.
    reporttest::AnswerNextOnceQuiet(answer, answered_while_asked, confirmed);
    MessageBoxForm::SetNextAnswer(1);  // the toast of a post that goes on
    (close ? form.close_button() : form.return_button())->click();
    const QString posted_text = QStringLiteral("预发布成功，请在预发布列表中查看");
    // Declined: the composer goes on as if nothing had been asked, with one ConfirmPrepost and the
    // success toast.
    if (answer == 0) {
        QTRY_COMPARE_WITH_TIMEOUT(confirmed.count(), 1, kWaitMs);
        QTRY_VERIFY(ShownTexts().contains(posted_text));
        QVERIFY(locked);
        return;
    }
    // When the question was closed before the answer came, the late answer still has to be waited
    // for, or its absence would prove nothing.
    if (!answered_while_asked)
        QVERIFY(reporttest::StaysQuiet(confirmed));
    QCOMPARE(confirmed.count(), 0);
    QVERIFY(!ShownTexts().contains(posted_text));
    // The one box is the question itself.
    QCOMPARE(ShownTexts().size(), 1);
    // A pre-posted report is not live: the dropped answer switches nothing off.
    QCOMPARE(platform_->Requests(QStringLiteral("/kqsurvey-switch-to-off/9300/")).size(), 0);
    // Empty and usable for the next report.
    QVERIFY(!form.file_process_form());
    QVERIFY(form.content_setting_widget()->isEnabled());
    QVERIFY(form.content_setting_widget()->text_edit()->toPlainText().isEmpty());
    QVERIFY(!form.confirm_button()->isEnabled());
    // The lock was noted right after the click, because by now the form is usable again and
    // reading it here would tell nothing.
    QVERIFY(locked);
}

// The platform refuses the post with status 500. The document's card stays and the confirm button
// comes back, so the user can try again without choosing and uploading the file a second time.
void PrepostComposerTest::AFailedPostLeavesTheReportReady()
{
    const QString pdf = reporttest::WriteReportPdf(QStringLiteral("refused.pdf"), 1);
    platform_->SetJsonReply(QStringLiteral("POST"), kPostPath, 500, QJsonObject());
    CreatePrepostActivityForm form;
    form.SetCurrentGroup(DemoCircle());
    QVERIFY(ChooseReadyDocument(form, pdf));
    // Closes the failure toast.
    MessageBoxForm::SetNextAnswer(1);
    form.confirm_button()->click();
    QTRY_VERIFY_WITH_TIMEOUT(form.confirm_button()->isEnabled(), kWaitMs);
    QTRY_COMPARE(ShownTexts(), QStringList{QStringLiteral("预发布失败，请检查网络后重试")});
    QVERIFY(form.file_process_form());
}

// Checks that documents do not pile up in a form that is used again and again: after ten runs just
// the last one may be open, and removing its card closes that one too.
void PrepostComposerTest::TenRunsLeaveOneDocumentOpen()
{
    platform_->SetJsonReply(QStringLiteral("POST"), kPostPath, 201,
                            QJsonObject{{QStringLiteral("id"), 9300}});
    const int open_elsewhere = reporttest::OpenReportPdfs();
    CreatePrepostActivityForm form;
    form.SetCurrentGroup(DemoCircle());
    form.show();
    QSignalSpy confirmed(&form, &CreatePrepostActivityForm::ConfirmPrepost);
    // Nine runs leave the form each its own way (the card removed, return,
    // close, pre-posted); the tenth stays ready.
    for (int run = 0; run < 10; ++run) {
        QVERIFY(
            ChooseReadyDocument(form, reporttest::WriteReportPdf(QStringLiteral("run-%1.pdf").arg(run), 1)));
        if (run == 9)
            break;
        // Confirms the question of the card, return or close; after a post it closes the toast.
        MessageBoxForm::SetNextAnswer(1);
        // Runs 0, 4 and 8 remove the card, 1 and 5 return, 2 and 6 close, and 3 and 7 post the
        // report.
        switch (run % 4) {
            case 0:
                form.file_process_form()->OnCancelButtonClicked();
                break;
            case 1:
                form.return_button()->click();
                break;
            case 2:
                form.close_button()->click();
                break;
            default:
                form.confirm_button()->click();
                // The spy counts over all runs, so run 3 waits for 3 / 4 + 1 = 1 confirmation and
                // run 7 for 7 / 4 + 1 = 2.
                QTRY_COMPARE_WITH_TIMEOUT(confirmed.count(), run / 4 + 1, kWaitMs);
                break;
        }
        // The card must be gone before the next file is chosen, or the checks of the next run
        // could see the old one.
        QTRY_VERIFY(!form.file_process_form());
    }
    // Waits instead of comparing at once, since a document may close a little after its run has
    // left the form.
    QTRY_COMPARE_WITH_TIMEOUT(reporttest::OpenReportPdfs(), open_elsewhere + 1, kWaitMs);
    MessageBoxForm::SetNextAnswer(1);
    form.file_process_form()->OnCancelButtonClicked();
    QTRY_COMPARE_WITH_TIMEOUT(reporttest::OpenReportPdfs(), open_elsewhere, kWaitMs);
}
