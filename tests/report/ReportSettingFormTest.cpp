/*
 * Drives the report setting form from choosing a PDF through slides, uploads and the post, and
 * checks both the form's state and the requests that a local platform received. One platform
 * serves the whole class; before each test it is reset together with the static answers of the
 * message box and the file dialog. The work ends asynchronously, so a test first queues its file
 * and answers, then clicks, then waits on a signal spy or a request count. Spies are made before
 * the click that sets the signal off, or an early emission would be missed.
 */
#include "ReportSettingFormTest.h"

#include "ClientPlatform.h"
#include "ReportTestSupport.h"
#include "activities/ContentSettingWidget.h"
#include "common/SignalForwarder.h"
#include "media/PdfEntity.h"
#include "report/ReportDocumentChain.h"
#include "report/ReportSettingForm.h"
#include "upload/FileProcessForm.h"
#include "widgets/FileDialogHelper.h"
#include "widgets/MessageBoxForm.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

using namespace reporttest;

namespace {

// The paths serve twice, to register a reply and to pick out the requests received, so both sides
// have to use the same constant.
const QString kTicketPath = QStringLiteral("/kqqc-upload-request/");
const QString kPostPath = QStringLiteral("/kqactivity-new-with-survey/");

// Every ticket carries the same key, so all uploads of a test aim at one stored object; the upload
// checks below build on that.
QJsonObject Ticket()
{
    return QJsonObject{{QStringLiteral("bucket"), QStringLiteral("reports")},
                       {QStringLiteral("domain"), QStringLiteral("test.example.cn")},
                       {QStringLiteral("key"), QStringLiteral("report-pages")},
                       {QStringLiteral("uptoken"), QStringLiteral("opaque-token")}};
}

}  // namespace

void ReportSettingFormTest::initTestCase()
{
    // When initTestCase fails, Qt Test runs none of the test functions, which is why they use
    // platform_ without checking it.
    platform_ = vltest::StartClientPlatform();
    QVERIFY(platform_);
}

void ReportSettingFormTest::init()
{
    platform_->Reset();
    MessageBoxForm::ResetSeam();
    FileDialogHelper::Reset();
    // Set after the reset so that every test starts with working tickets; a test that needs other
    // ticket replies clears this one first.
    platform_->SetJsonReply(QStringLiteral("GET"), kTicketPath, 200, Ticket());
}

// Follows one report from the empty form to ReportBegin, then chooses the same file again. The
// later steps depend on the earlier ones: the folder, the ready count and the group id are all
// reused further down.
void ReportSettingFormTest::SetsAReportUpAndBeginsIt()
{
    const QString pdf = WriteReportPdf(QStringLiteral("三页报告.pdf"), 3);
    ReportSettingForm form;
    VLFavoGroup group;
    group.id = 71;
    group.name = QStringLiteral("青禾教研圈");
    form.SetCurrentGroup(group);
    QCOMPARE(form.title_label()->text(), group.name);
    form.show();
    QVERIFY(!form.begin_button()->isEnabled());
    QSignalSpy ready(form.chain(), &ReportDocumentChain::DocumentReady);

    // The file dialog's result is queued before the click, because the click itself asks for it.
    FileDialogHelper::SetNextResult(pdf);
    form.file_button()->click();
    QVERIFY(form.file_process_form());
    QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, kWaitMs);
    QVERIFY(form.begin_button()->isEnabled());

    // The slides and the one-page PDFs, in the folder named after the checksum.
    const QString folder = QDir::tempPath() + QStringLiteral("/vledu/") + Md5Of(pdf);
    QCOMPARE(form.chain()->ImageFolder(), folder);
    for (int n = 1; n <= 3; ++n) {
        const QImage slide(folder + QStringLiteral("/%1.png").arg(n));
        QVERIFY(!slide.isNull());
        // The slide fits inside 1920 x 1080 and touches at least one of the two limits. An A4
        // landscape page is about 842 x 595 points, flatter limits than its own shape, so the
        // height decides: 1080 high and about 1528 wide.
        QVERIFY(slide.width() <= 1920 && slide.height() <= 1080);
        QVERIFY(slide.width() == 1920 || slide.height() == 1080);
        QVERIFY(QFile::exists(folder + QStringLiteral("/%1.pdf").arg(n)));
    }
    // Page 1 keeps its unpainted margins transparent.
    QCOMPARE(qAlpha(QImage(folder + QStringLiteral("/1.png")).pixel(2, 2)), 0);

    // The document's and the first page's tickets one after the other, then
    // every page's at once, so those reach the server in any order.
    QStringList extras;
    for (const vltest::ReceivedRequest& request : platform_->Requests(kTicketPath)) {
        QCOMPARE(request.QueryItem(QStringLiteral("type")), QStringLiteral("survey/0"));
        QCOMPARE(request.QueryItem(QStringLiteral("checksum")), Md5Of(pdf));
        extras.append(request.QueryItem(QStringLiteral("extra")));
    }
    // Three pages make five ticket requests: an empty extra for the document, /JPG/1 for the first
    // page, then one for each page's PDF. Only the first two have a fixed order, so the other
    // three are sorted before they are compared.
    QCOMPARE(extras.mid(0, 2), QStringList({"", "/JPG/1"}));
    QStringList page_extras = extras.mid(2);
    page_extras.sort();
    QCOMPARE(page_extras, QStringList({"/PDF/1", "/PDF/2", "/PDF/3"}));
    // The first page and every page went up under the one key of the ticket:
    // the first was stored, the others answered 614, which counts as stored.
    int uploads = 0;
    for (const vltest::ReceivedRequest& request : platform_->Requests())
        uploads += request.host == QLatin1String("upload") ? 1 : 0;
    // One JPEG of page 1 and three page PDFs make 4; the document's own ticket adds no upload.
    QCOMPARE(uploads, 4);
    // The JPEG of page 1 shows white where the page shows nothing.
    const QImage jpeg = QImage::fromData(platform_->UploadedObject(QStringLiteral("report-pages")));
    QVERIFY(!jpeg.isNull());
    QCOMPARE(QColor(jpeg.pixel(2, 2)).lightness(), 255);

    form.content_setting_widget()->text_edit()->setPlainText(QStringLiteral("第一季度教研报告"));
    // Moved away from its default, so that accept_tip proves the toggle is read and the later
    // isChecked proves that the form resets it.
    form.tip_toggle()->setChecked(false);
    // The three ids differ, so a report that took its survey id or file id from the wrong object
    // would fail the checks below.
    platform_->SetJsonReply(
        QStringLiteral("POST"), kPostPath, 201,
        QJsonObject{{QStringLiteral("id"), 9001},
                    {QStringLiteral("audio_stream_address"), QStringLiteral("rtmp://127.0.0.1:1935/live/k")},
                    {QStringLiteral("survey"),
                     QJsonObject{{QStringLiteral("id"), 90015}, {QStringLiteral("file"), 77}}}});
    QSignalSpy begin(SignalForwarder::instance(), &SignalForwarder::ReportBegin);
    PdfEntity* handed = nullptr;
    // The lambda only keeps the pointer, so the test owns the document from here on and deletes it
    // below.
    connect(&form, &ReportSettingForm::SetPdfEntity, this, [&handed](PdfEntity* pdf) { handed = pdf; });
    form.begin_button()->click();
    // Checked without waiting: the button has to be off as soon as the click returns, so that a
    // second click cannot post the report twice.
    QVERIFY(!form.begin_button()->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(begin.count(), 1, kWaitMs);

    const QList<vltest::ReceivedRequest> posts = platform_->Requests(kPostPath);
    QCOMPARE(posts.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(posts.at(0).body).object();
    QCOMPARE(body.value(QStringLiteral("words")).toString(), QStringLiteral("第一季度教研报告"));
    QCOMPARE(body.value(QStringLiteral("group")).toInt(), 71);
    const QJsonObject survey = body.value(QStringLiteral("survey")).toObject();
    QCOMPARE(survey.value(QStringLiteral("accept_tip")).toBool(), false);
    const QJsonObject detail = survey.value(QStringLiteral("detail")).toObject();
    QCOMPARE(detail.value(QStringLiteral("status")).toInt(), 1);
    QCOMPARE(detail.value(QStringLiteral("withVoice")).toInt(), 1);
    // The test never touches the bullet toggle, so 1 here is its default.
    QCOMPARE(detail.value(QStringLiteral("allowBullet")).toInt(), 1);
    QCOMPARE(detail.value(QStringLiteral("pageCount")).toInt(), 3);
    const QJsonObject file = survey.value(QStringLiteral("file")).toObject();
    QCOMPARE(file.value(QStringLiteral("name")).toString(), QStringLiteral("三页报告.pdf"));
    QCOMPARE(file.value(QStringLiteral("checksum")).toString(), Md5Of(pdf));
    QCOMPARE(file.value(QStringLiteral("key")).toString(), QStringLiteral("report-pages"));
    QCOMPARE(file.value(QStringLiteral("size")).toInt(), int(QFileInfo(pdf).size()));

    // The first index picks the emission, the second its argument.
    const VLReport report = begin.at(0).at(0).value<VLReport>();
    QCOMPARE(report.id, qint64(9001));
    QCOMPARE(report.survey_id, qint64(90015));
    QCOMPARE(report.file.id, qint64(77));
    QCOMPARE(report.pageCount, qint64(3));
    // The document is handed over, once, and the form is empty again.
    QVERIFY(handed);
    QCOMPARE(handed->page_count, 3);
    delete handed;
    QVERIFY(!form.file_process_form());
    QVERIFY(form.content_setting_widget()->text_edit()->toPlainText().isEmpty());
    QVERIFY(form.tip_toggle()->isChecked());
    QVERIFY(!form.begin_button()->isEnabled());

    // The same file again reuses its slides: nothing is written anew.
    const QDateTime written = QFileInfo(folder + QStringLiteral("/2.png")).lastModified();
    FileDialogHelper::SetNextResult(pdf);
    form.file_button()->click();
    QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 2, kWaitMs);
    QCOMPARE(QFileInfo(folder + QStringLiteral("/2.png")).lastModified(), written);
}

// Two pages need four tickets: the document's, the first page's and one for each page. Refusing
// just the fourth shows that a single page is enough to fail the whole upload.
void ReportSettingFormTest::AFailedPageTicketFailsTheUpload()
{
    const QString pdf = WriteReportPdf(QStringLiteral("two.pdf"), 2);
    // The last ticket request (the second page) fails; the three before succeed.
    platform_->ClearReplies();
    // The 500 stands without a limit, while the 200 set after it is good for three uses. Requests
    // one to three take the 200 and the fourth is left with the 500.
    platform_->SetJsonReply(QStringLiteral("GET"), kTicketPath, 500, QJsonObject());
    platform_->Control(QStringLiteral("POST"), QStringLiteral("/replies"),
                       QJsonObject{{QStringLiteral("method"), QStringLiteral("GET")},
                                   {QStringLiteral("path"), kTicketPath},
                                   {QStringLiteral("status"), 200},
                                   {QStringLiteral("json"), Ticket()},
                                   {QStringLiteral("times"), 3}});
    ReportSettingForm form;
    QSignalSpy failed(form.chain(), &ReportDocumentChain::Failed);
    // Queued before the click, because the failure box opens while the test is waiting for the
    // signal.
    MessageBoxForm::SetNextAnswer(1);
    FileDialogHelper::SetNextResult(pdf);
    form.file_button()->click();
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, kWaitMs);
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("上传文件失败，请重试"));
    QCOMPARE(MessageBoxForm::ShownBoxes().last().text, QStringLiteral("上传文件失败，请重试"));
    // Every page's ticket was asked for before the failure showed.
    QCOMPARE(platform_->Requests(kTicketPath).size(), 4);
    QVERIFY(!form.begin_button()->isEnabled());
}

// Cancels a run while slides are still being made, checks that it goes silent, then runs a second
// file through the same form and chain.
void ReportSettingFormTest::CancellingStopsTheRunAndANewFileStartsAfresh()
{
    // Twelve pages, so that work remains when the first progress signal arrives; with a single
    // page the run could be past the point that the cancel is meant to hit.
    const QString big = WriteReportPdf(QStringLiteral("twelve.pdf"), 12);
    const QString small = WriteReportPdf(QStringLiteral("one.pdf"), 1);
    ReportSettingForm form;
    QSignalSpy ready(form.chain(), &ReportDocumentChain::DocumentReady);
    QSignalSpy progress(form.chain(), &ReportDocumentChain::Progress);
    FileDialogHelper::SetNextResult(big);
    form.file_button()->click();
    QTRY_VERIFY_WITH_TIMEOUT(progress.count() >= 1, kWaitMs);
    // The card's own question, confirmed.
    MessageBoxForm::SetNextAnswer(1);
    // Called by name through the meta-object, in the same thread, so the question is asked and
    // answered before the call returns. The compiler does not check the name: after a rename the
    // call would merely return false.
    QMetaObject::invokeMethod(form.file_process_form(), "OnCancelButtonClicked");
    QTRY_VERIFY(!form.file_process_form());
    QVERIFY(form.file_button()->isVisible() || !form.isVisible());
    // Taken once the card is gone. One more progress signal is allowed below, for a step that was
    // already under way when the run was cancelled.
    const int seen = progress.count();
    // The cancelled run asks for no ticket and says nothing more.
    QVERIFY(!QTest::qWaitFor([&]() { return !platform_->Requests(kTicketPath).isEmpty(); }, 1500));
    QVERIFY(progress.count() <= seen + 1);

    FileDialogHelper::SetNextResult(small);
    form.file_button()->click();
    QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, kWaitMs);
    // One page, not twelve or thirteen: nothing of the cancelled document is left in the chain.
    QCOMPARE(form.chain()->PageCount(), 1);
    QVERIFY(form.begin_button()->isEnabled());
}

// ShownBoxes keeps adding up over the test. The untouched form shows no box, the declined and the
// confirmed close bring it to 2, and the two closes with only mentions to 3 and 4.
void ReportSettingFormTest::ClosingAsksOnlyWhenSomethingWasEntered()
{
    ReportSettingForm form;
    QSignalSpy cancel(&form, &ReportSettingForm::CancelPostReport);
    QMetaObject::invokeMethod(&form, "OnCancelPostPushButtonClicked");
    QCOMPARE(cancel.count(), 1);
    QCOMPARE(MessageBoxForm::ShownBoxes().size(), 0);

    form.content_setting_widget()->text_edit()->setPlainText(QStringLiteral("草稿"));
    // Answer 0 declines: the box is shown, but the cancel count stays at 1 and the text is kept
    // for the next try.
    MessageBoxForm::SetNextAnswer(0);
    QMetaObject::invokeMethod(&form, "OnCancelPostPushButtonClicked");
    QCOMPARE(MessageBoxForm::ShownBoxes().at(0).text, QStringLiteral("取消发布？（已编辑的内容将不会保存）"));
    QCOMPARE(cancel.count(), 1);
    MessageBoxForm::SetNextAnswer(1);
    QMetaObject::invokeMethod(&form, "OnCancelPostPushButtonClicked");
    QCOMPARE(cancel.count(), 2);
    QVERIFY(form.content_setting_widget()->text_edit()->toPlainText().isEmpty());

    // Members mentioned and nothing else count as entered: confirmed, they
    // go with the rest and the next report mentions nobody.
    form.SetAtMemberInfoList({}, {1002, 1005}, false);
    MessageBoxForm::SetNextAnswer(1);
    QMetaObject::invokeMethod(&form, "OnCancelPostPushButtonClicked");
    QCOMPARE(MessageBoxForm::ShownBoxes().size(), 3);
    QCOMPARE(cancel.count(), 3);
    QVERIFY(form.report().at_list.isEmpty());
    // Mentioning everyone, with both lists empty, counts as entered by itself, and a confirmed
    // close clears that flag too.
    form.SetAtMemberInfoList({}, {}, true);
    MessageBoxForm::SetNextAnswer(1);
    QMetaObject::invokeMethod(&form, "OnCancelPostPushButtonClicked");
    QCOMPARE(MessageBoxForm::ShownBoxes().size(), 4);
    QVERIFY(!form.report().at_all);
}

// Checks that the inputs are disabled from the click until the post is refused, and that the
// refusal makes them usable again, so the user can retry without entering everything anew.
void ReportSettingFormTest::APostLocksTheFormUntilItFails()
{
    const QString pdf = WriteReportPdf(QStringLiteral("refused.pdf"), 1);
    platform_->SetJsonReply(QStringLiteral("POST"), kPostPath, 500, QJsonObject());
    ReportSettingForm form;
    QSignalSpy ready(form.chain(), &ReportDocumentChain::DocumentReady);
    FileDialogHelper::SetNextResult(pdf);
    form.file_button()->click();
    QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, kWaitMs);
    // The pointers are collected before the post, so both loops look at the same widgets, the
    // file's card among them, which has to survive a refusal.
    const QList<QWidget*> inputs{form.file_process_form(), form.content_setting_widget(),
                                 form.bullet_toggle(), form.tip_toggle()};
    MessageBoxForm::SetNextAnswer(1);
    form.begin_button()->click();
    // What the post was made of stays as it was until its answer.
    for (QWidget* input : inputs)
        QVERIFY(!input->isEnabled());
    // The begin button coming back marks the end of the post. The box is waited for separately, as
    // it need not be up at that moment.
    QTRY_VERIFY_WITH_TIMEOUT(form.begin_button()->isEnabled(), kWaitMs);
    QTRY_COMPARE(MessageBoxForm::ShownBoxes().size(), 1);
    QCOMPARE(MessageBoxForm::ShownBoxes().at(0).text, QStringLiteral("发布失败，请检查网络后重试！"));
    for (QWidget* input : inputs)
        QVERIFY(input->isEnabled());
}

// The rows vary when the answer arrives and what the user replies. Only a confirmed cancel with a
// 201 has a report to switch off; declining lets the report begin, and a 500 means that none was
// made.
void ReportSettingFormTest::ACancelDuringThePostEndsTheReportItMade_data()
{
    QTest::addColumn<int>("status");                 // of the post's answer
    QTest::addColumn<bool>("answered_while_asked");  // the answer arrives while the question is open
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("ended");  // the report the server made is switched off
    QTest::newRow("confirmed while the answer arrives") << 201 << true << 1 << true;
    QTest::newRow("confirmed before the answer") << 201 << false << 1 << true;
    QTest::newRow("declined while the answer arrives") << 201 << true << 0 << false;
    QTest::newRow("confirmed before a refusal") << 500 << false << 1 << false;
}

// Cancels while the post is under way. The server may still create the report, so the form has to
// wait for the answer, learn the id from it and switch that report off.
void ReportSettingFormTest::ACancelDuringThePostEndsTheReportItMade()
{
    QFETCH(int, status);
    QFETCH(bool, answered_while_asked);
    QFETCH(int, answer);
    QFETCH(bool, ended);
    // The path contains 9301, the id in the post's answer below, so a request here proves that the
    // id was taken from that answer.
    const QString switch_off = QStringLiteral("/kqsurvey-switch-to-off/9301/");
    platform_->SetJsonReply(QStringLiteral("PUT"), switch_off, 200,
                            QJsonObject{{QStringLiteral("status"), 2}});
    platform_->SetReply(QStringLiteral("POST"), kPostPath, status, QByteArray(R"({"id":9301})"),
                        {{QStringLiteral("Content-Type"), QStringLiteral("application/json")}}, 1500);
    ReportSettingForm form;
    QSignalSpy ready(form.chain(), &ReportDocumentChain::DocumentReady);
    QSignalSpy begin(SignalForwarder::instance(), &SignalForwarder::ReportBegin);
    // The declined row begins its report and hands the document over; nobody else takes it here,
    // so it is deleted at once.
    connect(&form, &ReportSettingForm::SetPdfEntity, this, [](PdfEntity* pdf) { delete pdf; });
    FileDialogHelper::SetNextResult(WriteReportPdf(QStringLiteral("withdrawn.pdf"), 1));
    form.file_button()->click();
    QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, kWaitMs);
    form.content_setting_widget()->text_edit()->setPlainText(QStringLiteral("要撤回的报告"));
    form.begin_button()->click();
    // Waits until the post has reached the platform, so that the cancel falls between the request
    // and its delayed answer.
    QTRY_COMPARE_WITH_TIMEOUT(platform_->Requests(kPostPath).size(), 1, kWaitMs);
    // The answer comes 1.5 s after the post.
    AnswerNextOnceQuiet(answer, answered_while_asked, begin);
    // Queued second, after the answer to the cancel question, since the question comes up first.
    MessageBoxForm::SetNextAnswer(1);  // the toast of a refusal
    QMetaObject::invokeMethod(&form, "OnCancelPostPushButtonClicked");
    if (ended) {
        QTRY_COMPARE_WITH_TIMEOUT(platform_->Requests(switch_off).size(), 1, kWaitMs);
        QCOMPARE(platform_->Requests(switch_off).at(0).body, QByteArray("{\"status\":2}"));
    } else if (answer == 0) {
        QTRY_COMPARE_WITH_TIMEOUT(begin.count(), 1, kWaitMs);
    }
    // The 3 s outlast the 1.5 s delay of the answer, so a switch-off that a late answer sets off
    // would be seen. Where one is expected, the limit of 1 also catches a repeated one.
    QVERIFY(
        !QTest::qWaitFor([&]() { return platform_->Requests(switch_off).size() > (ended ? 1 : 0); }, 3000));
    QCOMPARE(begin.count(), answer == 0 ? 1 : 0);
}

// Counts this process's open PDF files to show that every way out of a run releases its document,
// and that just the tenth, still on the form, stays open.
void ReportSettingFormTest::TenRunsLeaveOneDocumentOpen()
{
    platform_->SetJsonReply(QStringLiteral("POST"), kPostPath, 201,
                            QJsonObject{{QStringLiteral("id"), 9001}});
    // The baseline covers report PDFs that are already open in this process, so the later checks
    // compare differences and not totals.
    const int open_elsewhere = OpenReportPdfs();
    ReportSettingForm form;
    form.show();
    QSignalSpy ready(form.chain(), &ReportDocumentChain::DocumentReady);
    QSignalSpy begin(SignalForwarder::instance(), &SignalForwarder::ReportBegin);
    // The voice report form owns a document handed over; here it goes at once.
    connect(&form, &ReportSettingForm::SetPdfEntity, this, [](PdfEntity* pdf) { delete pdf; });
    // Nine runs leave the form each its own way (the card removed, the form
    // closed, the report begun); the tenth stays ready.
    for (int run = 0; run < 10; ++run) {
        FileDialogHelper::SetNextResult(WriteReportPdf(QStringLiteral("run-%1.pdf").arg(run), 1));
        form.file_button()->click();
        QTRY_COMPARE_WITH_TIMEOUT(ready.count(), run + 1, kWaitMs);
        // Leaves before an answer is queued or a way out is taken, so the last document stays on
        // the form.
        if (run == 9)
            break;
        MessageBoxForm::SetNextAnswer(1);
        // Runs 0, 3 and 6 remove the card, 1, 4 and 7 close the form, and 2, 5 and 8 begin the
        // report.
        if (run % 3 == 0) {
            QMetaObject::invokeMethod(form.file_process_form(), "OnCancelButtonClicked");
        } else if (run % 3 == 1) {
            form.content_setting_widget()->text_edit()->setPlainText(QStringLiteral("草稿"));
            QMetaObject::invokeMethod(&form, "OnCancelPostPushButtonClicked");
        } else {
            // The spy collects over all runs, so the wait is for one more than before this click.
            const int begun = begin.count();
            form.begin_button()->click();
            QTRY_COMPARE_WITH_TIMEOUT(begin.count(), begun + 1, kWaitMs);
        }
        QTRY_VERIFY(!form.file_process_form());
    }
    // Polled, because a document may be deleted only after control returns to the event loop.
    QTRY_COMPARE_WITH_TIMEOUT(OpenReportPdfs(), open_elsewhere + 1, kWaitMs);
    MessageBoxForm::SetNextAnswer(1);
    QMetaObject::invokeMethod(form.file_process_form(), "OnCancelButtonClicked");
    QTRY_COMPARE_WITH_TIMEOUT(OpenReportPdfs(), open_elsewhere, kWaitMs);
}
