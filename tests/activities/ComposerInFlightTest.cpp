/*
 * Drives a real composer widget against a fake platform and checks what a user can and cannot do
 * between pressing publish and the platform's answer. Typically a test fills the composer, queues
 * the platform's reply, presses publish, acts inside the delay and then waits for one of two
 * signals: PostPreviewActivity for an image post, PostActivitySuccess for the other kinds. Dialog
 * results and message box answers are one-shot and must be queued before the click that uses them.
 * init gives each run a new window and composer in window_ and form_; the tests about the
 * composer's page build their own MainFormStressForm as well.
 */
#include "ComposerInFlightTest.h"

#include "ActivitiesTestSupport.h"
#include "ComposerTestSupport.h"
#include "ScopedIdleBound.h"
#include "TestFiles.h"
#include "activities/ActivityImageUploadWorkManager.h"
#include "activities/ActivityItemWidget.h"
#include "activities/ContentSettingWidget.h"
#include "activities/ImageUploadItemWidget.h"
#include "activities/PostActivityFileUploadWidget.h"
#include "activities/PostActivityForm.h"
#include "activities/PostActivityImageUploadWidget.h"
#include "activities/PostActivityVideoUploadWidget.h"
#include "circles/GroupContentForm.h"
#include "common/SignalForwarder.h"
#include "mainwindow/MainFormStressForm.h"
#include "upload/FileProcessForm.h"
#include "widgets/FileDialogHelper.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/list/ListForm.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QWheelEvent>

#include <optional>

using namespace composertest;

namespace {

// Upper limit of a single wait in milliseconds, not a pause: the waits return as soon as their
// condition holds.
constexpr int kWaitMs = 30000;
// Long enough for a user to click while the post is on its way.
constexpr int kPostDelayMs = 1500;

// Called afresh wherever the platform is needed, so repeated calls have to lead to the same
// instance: a reply queued through one call is expected to serve requests read back through
// another. The helpers dereference the result unchecked and rely on initTestCase having verified
// it.
vltest::FakePlatform* platform()
{
    return activitytest::Prepare();
}

// The same path serves to queue a reply and to count the requests that arrived, so both sides
// agree on the endpoint. Any kind other than the three named ones, "text" included, falls through
// to the default path.
QString PostPath(const QString& kind)
{
    if (kind == QLatin1String("images"))
        return QStringLiteral("/kqactivity-new-with-image/");
    if (kind == QLatin1String("files"))
        return QStringLiteral("/kqactivity-new-with-file/");
    if (kind == QLatin1String("video"))
        return QStringLiteral("/kqactivity-new-with-video/");
    return QStringLiteral("/kqactivity-new-default/");
}

// Text and one kind of attachment ("text" alone, "images", "files" or
// "video"), waiting until the composer may post it. `picked` gets the files.
bool Compose(PostActivityForm* form, const QString& kind, QStringList* picked = nullptr)
{
    form->editor()->text_edit()->insertPlainText(QStringLiteral("本周安排"));
    QStringList paths;
    QPushButton* button = nullptr;
    if (kind == QLatin1String("images")) {
        // The two images differ in dimensions, so their contents hash to different keys when
        // DelayPostReply builds one ticket for each.
        paths = QStringList{WriteImage(QStringLiteral("inflight-1.png"), 60, 40),
                            WriteImage(QStringLiteral("inflight-2.png"), 40, 60)};
        button = form->editor()->image_button();
    } else if (kind == QLatin1String("files")) {
        paths = QStringList{vltest::WriteTestFile(QStringLiteral("inflight.docx"), 4000)};
        button = form->editor()->file_button();
    } else if (kind == QLatin1String("video")) {
        paths = QStringList{VideoClip(QStringLiteral("clip.mp4"), 3)};
        button = form->editor()->video_button();
    }
    // Handed out before the checks below, so the caller has the paths even when composing fails.
    if (picked)
        *picked = paths;
    if (button) {
        // An empty path means a test file could not be produced; stopping here keeps the picker
        // from being fed a file that does not exist.
        if (paths.contains(QString()))
            return false;
        // The result must be waiting before the click, because the click is what asks the picker
        // for files.
        FileDialogHelper::SetNextResult(paths);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The publish button's state is the sign that the content is ready to post. A timeout comes
    // back as false instead of a test failure, since QVERIFY cannot be used in a function that
    // returns a value; callers wrap the call in QVERIFY.
    return QTest::qWaitFor([form]() { return form->publish_button()->isEnabled(); }, kWaitMs);
}

// The post's answer as the platform gives it, late; an image post's tickets
// are those of the picked files.
void DelayPostReply(const QString& kind, const QStringList& images, int id, int delay_ms = kPostDelayMs)
{
    QJsonObject body{{QStringLiteral("id"), id}, {QStringLiteral("words"), QStringLiteral("本周安排")}};
    if (kind == QLatin1String("images")) {
        QJsonArray tickets;
        for (const QString& path : images) {
            // The key comes from the file's own MD5, and the token below is made for that same
            // key, so a ticket matches exactly one picked file. With two picked images the answer
            // carries two tickets, in the order they were picked.
            const QString key = QStringLiteral("image/") + FileMd5Hex(path);
            tickets.append(QJsonObject{{QStringLiteral("bucket"), QStringLiteral("demo")},
                                       {QStringLiteral("domain"), QStringLiteral("127.0.0.1/files")},
                                       {QStringLiteral("key"), key},
                                       {QStringLiteral("uptoken"),
                                        vltest::FakePlatform::MakeUploadToken(QStringLiteral("demo"), key)}});
        }
        body.insert(QStringLiteral("images_meta"), tickets);
    }
    // Only the answer is delayed. The request itself is recorded by the platform, which is why
    // tests can count posts whose answer the composer no longer waits for.
    platform()->SetReply(
        QStringLiteral("POST"), PostPath(kind), 201, QJsonDocument(body).toJson(QJsonDocument::Compact),
        {{QStringLiteral("Content-Type"), QStringLiteral("application/json; charset=utf-8")}}, delay_ms);
}

// Every button that changes what a post carries: the three kinds, and the
// attachment's add, delete, cancel and retry buttons.
QList<QPointer<QPushButton>> AttachmentButtons(PostActivityForm* form)
{
    // The list is rebuilt on each call because attachment widgets come and go: two picked images
    // give 3 + 1 add + 2 delete = 6 buttons, one file gives 3 + 1 + 2 = 6, a video 3 + 1 = 4, and
    // plain text just the 3. QPointer turns null if a click destroys its button while a caller is
    // still looping over the list.
    QList<QPointer<QPushButton>> buttons{form->editor()->file_button(), form->editor()->video_button(),
                                         form->editor()->image_button()};
    if (PostActivityImageUploadWidget* grid = form->image_grid()) {
        buttons << grid->add_button();
        for (ImageUploadItemWidget* item : grid->items())
            buttons << item->delete_button();
    }
    if (PostActivityFileUploadWidget* list = form->file_list()) {
        buttons << list->add_button();
        for (FileProcessForm* card : list->cards()) {
            // Looked up by object name, so renaming either button in the card yields a null entry
            // here, which AllEnabled reports as a failure.
            buttons << card->findChild<QPushButton*>(QStringLiteral("cancel_button_"))
                    << card->findChild<QPushButton*>(QStringLiteral("retry_button_"));
        }
    }
    if (PostActivityVideoUploadWidget* video = form->video_widget())
        buttons << video->delete_button();
    return buttons;
}

// A button that is missing or already destroyed fails the check whichever state was asked for. An
// empty list passes, so callers depend on AttachmentButtons returning at least the three kind
// buttons. A button also counts as disabled when one of its parent widgets is disabled.
bool AllEnabled(const QList<QPointer<QPushButton>>& buttons, bool enabled)
{
    for (const QPointer<QPushButton>& button : buttons) {
        if (!button || button->isEnabled() != enabled)
            return false;
    }
    return true;
}

// Ids in the order the feed shows them, so the first one is the topmost activity. Rows that are
// not activity cards are skipped, which means a position in the result need not equal a position
// in the widget list.
QList<int> FeedIds(GroupContentForm& page)
{
    QList<int> ids;
    for (ListFormItemWidget* card : page.activity_list()->item_widget_list_) {
        if (auto* activity_card = qobject_cast<ActivityItemWidget*>(card))
            ids << activity_card->activity().id;
    }
    return ids;
}

// Turns the mouse wheel one notch down over the widget.
void WheelDown(QWidget* widget)
{
    const QPoint inside(widget->width() / 2, widget->height() / 2);
    // An angle delta of 120 is one step of an ordinary wheel, and the negative sign turns it
    // towards the user, which scrolls down.
    QWheelEvent wheel(inside, widget->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers synchronously and does not take ownership, so the event may live on the
    // stack.
    QApplication::sendEvent(widget, &wheel);
}

}  // namespace

ComposerInFlightTest::ComposerInFlightTest() = default;
ComposerInFlightTest::~ComposerInFlightTest() = default;

void ComposerInFlightTest::initTestCase()
{
    // Later code uses the platform pointer without checking it; a failure here stops the whole run
    // before that can happen.
    QVERIFY(platform());
}

void ComposerInFlightTest::init()
{
    // Comes before the composer is shown, so the widget never starts out against replies or
    // answers left by an earlier run.
    ResetPlatformAndSeams(*platform());
    window_ = ShowComposer(&form_);
    QVERIFY(window_);
}

// Qt Test calls this after each data row, failed ones included. The window goes first and form_ is
// nulled so that it does not dangle. Resetting the seams matters because some tests queue an
// answer that is not meant to be used, and it would otherwise be taken by the next question.
void ComposerInFlightTest::cleanup()
{
    window_.reset();
    form_ = nullptr;
    MessageBoxForm::ResetSeam();
    FileDialogHelper::Reset();
}

void ComposerInFlightTest::AttachmentsLockWhileThePostIsOnItsWay_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("text") << "text";
    QTest::newRow("images") << "images";
    QTest::newRow("files") << "files";
    QTest::newRow("video") << "video";
}

void ComposerInFlightTest::AttachmentsLockWhileThePostIsOnItsWay()
{
    QFETCH(QString, kind);
    QStringList picked;
    QVERIFY(Compose(form_, kind, &picked));
    DelayPostReply(kind, picked, 990100);
    QSignalSpy previews(SignalForwarder::instance(), &SignalForwarder::PostPreviewActivity);
    QSignalSpy success(form_, &PostActivityForm::PostActivitySuccess);
    // Either signal counts as the answer, because an image post reports a preview while the other
    // kinds report success directly.
    const auto answered = [&]() { return !previews.isEmpty() || !success.isEmpty(); };
    // Were a question or a dialog to open now, the post's answer would come
    // while it is open and the user would answer after it.
    const auto until_answered = [&]() { QVERIFY(QTest::qWaitFor(answered, kWaitMs)); };
    MessageBoxForm::SetNextAnswer(1, until_answered);
    // Traps for a lock that does not hold: if a click got through, the dialog would return
    // late.docx only after the answer, and the request count below would be one too high.
    FileDialogHelper::SetNextResult(vltest::WriteTestFile(QStringLiteral("late.docx"), 2000), until_answered);

    QTest::mouseClick(form_->publish_button(), Qt::LeftButton);
    QVERIFY(!form_->publish_button()->isEnabled());
    // Guards the next check, since AllEnabled is true for an empty list.
    QVERIFY(AttachmentButtons(form_).size() >= 3);
    // Sampled before the clicks but verified only after the answer has come. Verifying at once
    // would leave the test early on failure, with the post still on its way and the clicks never
    // tried.
    const bool locked = AllEnabled(AttachmentButtons(form_), false);
    // The user clicks whatever shows, twice over.
    for (int round = 0; round < 2; ++round) {
        // Collected anew in each round, so anything the first round changed is seen by the second.
        for (const QPointer<QPushButton>& button : AttachmentButtons(form_)) {
            if (button && button->isVisible())
                QTest::mouseClick(button, Qt::LeftButton);
        }
    }
    QVERIFY(QTest::qWaitFor(answered, kWaitMs));
    QVERIFY(locked);

    // Nothing was asked or picked, and the post went with what it carried.
    QCOMPARE(ShownTexts(), QStringList());
    // The single request is the one Compose made when it picked the attachment; a text post opens
    // no picker at all. A second request would mean that a click got through the lock.
    QCOMPARE(FileDialogHelper::Requests().size(), kind == QLatin1String("text") ? 0 : 1);
    if (kind == QLatin1String("images")) {
        QCOMPARE(previews.size(), 1);
        const VLActivity preview = previews.first().at(0).value<VLActivity>();
        QCOMPARE(preview.images.size(), 2);
        // For images the answer is only the start: the preview is shown under its id while the
        // upload work for that id goes on in the manager.
        QVERIFY(ActivityImageUploadWorkManager::instance()->ContainsWork(preview.id));
    } else {
        QCOMPARE(success.size(), 1);
    }
    QVERIFY(!form_->image_grid() && !form_->file_list() && !form_->video_widget());
    // The composer is free for the next post.
    QVERIFY(AllEnabled(AttachmentButtons(form_), true));
    QVERIFY(form_->editor()->image_button()->isVisible());
}

void ComposerInFlightTest::TextAndMentionsLockWhileThePostIsOnItsWay_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("text") << "text";
    QTest::newRow("images") << "images";
}

void ComposerInFlightTest::TextAndMentionsLockWhileThePostIsOnItsWay()
{
    QFETCH(QString, kind);
    QStringList picked;
    QVERIFY(Compose(form_, kind, &picked));
    DelayPostReply(kind, picked, 990150);
    QSignalSpy previews(SignalForwarder::instance(), &SignalForwarder::PostPreviewActivity);
    QSignalSpy success(form_, &PostActivityForm::PostActivitySuccess);
    QSignalSpy mention_asks(SignalForwarder::instance(), &SignalForwarder::SelectAtMember);
    QTextEdit* text = form_->editor()->text_edit();
    QTest::mouseClick(form_->publish_button(), Qt::LeftButton);

    // The user types on and publishes again, and asks whom to remind.
    text->setFocus();
    // The key goes to the text edit itself, so the unchanged text shows that the edit refuses
    // input, not that focus was elsewhere.
    QTest::keyClicks(text, QStringLiteral("!"));
    QCOMPARE(text->toPlainText(), QStringLiteral("本周安排"));
    QVERIFY(!form_->publish_button()->isEnabled());
    // A second publish while the first is unanswered; the request count of 1 further down shows
    // that it sent nothing.
    QTest::mouseClick(form_->publish_button(), Qt::LeftButton);
    QVERIFY(!form_->editor()->at_member_button()->isEnabled());
    QTest::mouseClick(form_->editor()->at_member_button(), Qt::LeftButton);
    QVERIFY(
        !activitytest::SaveScreenshot(window_.get(), QStringLiteral("composer_posting_") + kind).isEmpty());
    // Waits for the answer before counting, so that a duplicate post or a late mention request
    // would have had time to show up.
    QVERIFY(QTest::qWaitFor([&]() { return !previews.isEmpty() || !success.isEmpty(); }, kWaitMs));

    QCOMPARE(RequestCount(*platform(), QStringLiteral("POST"), PostPath(kind)), 1);
    QCOMPARE(LastJsonBody(*platform(), QStringLiteral("POST"), PostPath(kind))
                 .value(QStringLiteral("words"))
                 .toString(),
             QStringLiteral("本周安排"));
    QCOMPARE(mention_asks.size(), 0);
    // Free for the next post.
    QVERIFY(!text->isReadOnly());
    QVERIFY(form_->editor()->at_member_button()->isEnabled());
    QTest::keyClicks(text, QStringLiteral("next"));
    // Comparing the whole text also proves that the posted text was cleared: had it stayed, "next"
    // would have been added to it.
    QCOMPARE(text->toPlainText(), QStringLiteral("next"));
    QVERIFY(form_->publish_button()->isEnabled());
}

void ComposerInFlightTest::AnswerClosesTheComposersPage_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("over_it");
    QTest::newRow("text, nothing over it") << "text"
                                           << "nothing";
    QTest::newRow("text, the member picker over it") << "text"
                                                     << "member picker";
    QTest::newRow("images, nothing over it") << "images"
                                             << "nothing";
    QTest::newRow("images, the member picker over it") << "images"
                                                       << "member picker";
    QTest::newRow("images, a picked image over it") << "images"
                                                    << "picked images";
}

void ComposerInFlightTest::AnswerClosesTheComposersPage()
{
    QFETCH(QString, kind);
    QFETCH(QString, over_it);
    QWidget window;
    window.resize(1600, 1000);
    // The window owns the overlay as its child and deletes it at the end of the test. The composer
    // used here is the overlay's own, not form_ from init.
    auto* overlay = new MainFormStressForm(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    VLFavo favo;
    favo.entity = KindsCircle();
    // The overlay needs a current circle before the composer's page is opened, because the post
    // goes to that circle.
    overlay->OnCurrentGroupInfoUpdated(favo, VLFavoGroupDetail());
    overlay->OnPostActivityPushButtonClicked();
    PostActivityForm* composer = overlay->post_activity_form();
    QStringList picked;
    QVERIFY(Compose(composer, kind, &picked));
    DelayPostReply(kind, picked, 990160);
    QSignalSpy previews(SignalForwarder::instance(), &SignalForwarder::PostPreviewActivity);
    QSignalSpy success(composer, &PostActivityForm::PostActivitySuccess);
    QTest::mouseClick(composer->publish_button(), Qt::LeftButton);

    // A page opened over the composer's while the post is on its way.
    if (over_it == QLatin1String("member picker")) {
        // Emitted directly, because the composer's own mention button is disabled during a post
        // and a click on it would open nothing.
        emit SignalForwarder::instance()->SelectAtMember(composer, KindsCircle().id, {}, false);
    } else if (over_it == QLatin1String("picked images")) {
        QTest::mouseClick(composer->image_grid()->items().first()->display_button(), Qt::LeftButton);
    }
    // The composer's page alone makes 1 and a page opened over it makes 2. Checked before the
    // answer, so the emptied stack below is known to have held both pages.
    QCOMPARE(overlay->PageStack().size(), over_it == QLatin1String("nothing") ? 1 : 2);
    QVERIFY(QTest::qWaitFor([&]() { return !previews.isEmpty() || !success.isEmpty(); }, kWaitMs));

    QVERIFY(overlay->PageStack().isEmpty());
    QVERIFY(!overlay->isVisible());
    // The composer outlives its closed page, and its text has to be empty for the next time it is
    // opened.
    QVERIFY(composer->editor()->text_edit()->toPlainText().isEmpty());
}

void ComposerInFlightTest::FailedPostUnlocks_data()
{
    QTest::addColumn<bool>("silent");
    QTest::newRow("refused") << false;
    QTest::newRow("silent past the idle bound") << true;
}

void ComposerInFlightTest::FailedPostUnlocks()
{
    QFETCH(bool, silent);
    QVERIFY(Compose(form_, QStringLiteral("images")));
    // Empty for the refused row. In the silent row the shortened bound lives in this optional
    // until the function returns, so it covers the whole wait for the failure message.
    std::optional<vltest::ScopedIdleBound> bound;
    if (silent) {
        bound.emplace(1500);
        // The platform takes the request and gives no answer, so only the idle bound can end the
        // post.
        platform()->SetHangingReply(QStringLiteral("POST"), PostPath(QStringLiteral("images")));
    } else {
        platform()->SetReply(QStringLiteral("POST"), PostPath(QStringLiteral("images")), 500,
                             QByteArray("{\"detail\":\"error\"}"));
    }
    // Queued before publishing, since the failure message appears later, from within the event
    // loop of the wait below.
    MessageBoxForm::SetNextAnswer(0);
    QTest::mouseClick(form_->publish_button(), Qt::LeftButton);
    QVERIFY(AllEnabled(AttachmentButtons(form_), false));
    // Both rows must end in the same message and only one of it: the list is compared as a whole,
    // so a repeated message would fail too.
    QTRY_COMPARE_WITH_TIMEOUT(ShownTexts(), QStringList{QStringLiteral("发布失败，请检查网络后重试!")},
                              kWaitMs);

    // The content stays for another try, and the composer is usable again.
    QVERIFY(form_->publish_button()->isEnabled());
    QVERIFY(AllEnabled(AttachmentButtons(form_), true));
    QTest::mouseClick(form_->image_grid()->items().first()->delete_button(), Qt::LeftButton);
    // Shows that the unlocked delete button really works: two images were picked, one is deleted,
    // one is left.
    QCOMPARE(form_->image_grid()->image_paths().size(), 1);
}

// "answer" is what the question gets, 1 to cancel and 0 to keep the post; "posted" is the outcome
// expected. They differ in the last row, where the user confirms but the post has already gone
// through.
void ComposerInFlightTest::CancelEndsThePostsRun_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("answered_while_asking");
    QTest::addColumn<bool>("posted");
    QTest::newRow("text, cancelled") << "text" << 1 << false << false;
    QTest::newRow("images, cancelled") << "images" << 1 << false << false;
    QTest::newRow("files, cancelled") << "files" << 1 << false << false;
    QTest::newRow("text, kept") << "text" << 0 << false << true;
    // The post went through while the question was open: nothing is left to
    // cancel, and the composer does not close a second time.
    QTest::newRow("text, posted while asking") << "text" << 1 << true << true;
}

void ComposerInFlightTest::CancelEndsThePostsRun()
{
    QFETCH(QString, kind);
    QFETCH(int, answer);
    QFETCH(bool, answered_while_asking);
    QFETCH(bool, posted);
    QStringList picked;
    QVERIFY(Compose(form_, kind, &picked));
    constexpr int kActivityId = 990200;
    DelayPostReply(kind, picked, kActivityId);
    QSignalSpy previews(SignalForwarder::instance(), &SignalForwarder::PostPreviewActivity);
    QSignalSpy success(form_, &PostActivityForm::PostActivitySuccess);
    // Counts how often the composer announces a cancelled post: once for a real cancel, not at all
    // when the post was kept or had already succeeded.
    QSignalSpy cancelled(form_, &PostActivityForm::CancelPostActivity);
    const auto answered = [&]() { return !previews.isEmpty() || !success.isEmpty(); };
    QTest::mouseClick(form_->publish_button(), Qt::LeftButton);
    if (answered_while_asking)
        MessageBoxForm::SetNextAnswer(answer, [&]() { QVERIFY(QTest::qWaitFor(answered, kWaitMs)); });
    else
        MessageBoxForm::SetNextAnswer(answer);
    QTest::mouseClick(form_->findChild<QPushButton*>(QStringLiteral("post_activity_close_button_")),
                      Qt::LeftButton);
    QCOMPARE(ShownTexts(), QStringList{QStringLiteral("取消发布？（已编辑的内容将不会保存）")});
    QCOMPARE(cancelled.size(), posted ? 0 : 1);

    if (posted) {
        QVERIFY(QTest::qWaitFor(answered, kWaitMs));
    } else {
        // The platform answers the post in its time; the composer hears
        // nothing of it: no preview, no upload, no message.
        QVERIFY(form_->editor()->text_edit()->toPlainText().isEmpty());
        QVERIFY(AllEnabled(AttachmentButtons(form_), true));
        // Waits for the request to be recorded first; without this the quiet period below could
        // pass simply because the post had not reached the platform yet.
        QTRY_COMPARE_WITH_TIMEOUT(RequestCount(*platform(), QStringLiteral("POST"), PostPath(kind)), 1,
                                  kWaitMs);
        // Twice the reply delay, 3000 ms against 1500 ms, so the late answer falls well inside the
        // period in which no signal may appear.
        QVERIFY(!QTest::qWaitFor(answered, kPostDelayMs * 2));
        QVERIFY(!ActivityImageUploadWorkManager::instance()->ContainsWork(kActivityId));
        // Files are exempt because they may be uploaded while the post is being composed, before
        // publishing. For text and images any request to the upload host would mean the cancelled
        // post went on.
        for (const vltest::ReceivedRequest& request : platform()->Requests())
            QVERIFY2(request.host != QLatin1String("upload") || kind == QLatin1String("files"),
                     qPrintable(request.path));
        QCOMPARE(ShownTexts().size(), 1);
    }
    // Image posts are left out because their answer shows up as a preview, not as
    // PostActivitySuccess.
    QCOMPARE(success.size(), posted && kind != QLatin1String("images") ? 1 : 0);
}

void ComposerInFlightTest::DeletedPreviewStaysDeleted()
{
    GroupContentForm page;
    page.resize(1400, 900);
    page.show();
    VLFavo favo;
    favo.id = 1;
    favo.entity = KindsCircle();
    page.LoadFavoContent(favo);
    // The feed must have finished its first load, or the preview could not be told from cards that
    // arrive with it.
    QTRY_VERIFY_WITH_TIMEOUT(!page.activity_list()->item_widget_list_.isEmpty(), kWaitMs);

    // The image reaches the storage late: the user deletes the post before.
    platform()->SetHeldReply(QStringLiteral("POST"), QStringLiteral("/upload/"), 200,
                             QJsonObject{{QStringLiteral("hash"), QStringLiteral("late")},
                                         {QStringLiteral("key"), QStringLiteral("late")}});
    FileDialogHelper::SetNextResult(WriteImage(QStringLiteral("given-up.png"), 80, 60));
    QTest::mouseClick(form_->editor()->image_button(), Qt::LeftButton);
    QSignalSpy previews(SignalForwarder::instance(), &SignalForwarder::PostPreviewActivity);
    QTest::mouseClick(form_->publish_button(), Qt::LeftButton);
    // wait needs an emission that happens after it is called, so this relies on the preview coming
    // from the event loop and not from inside the click.
    QVERIFY(previews.wait(kWaitMs));
    const int id = previews.first().at(0).value<VLActivity>().id;
    // The preview has to sit at the top of the feed, since the card is taken from the first
    // position below.
    QTRY_VERIFY_WITH_TIMEOUT(!FeedIds(page).isEmpty() && FeedIds(page).first() == id, kWaitMs);

    auto* card = static_cast<ActivityItemWidget*>(page.activity_list()->item_widget_list_.first());
    // The answer that goes ahead with the deletion, queued before the action asks.
    MessageBoxForm::SetNextAnswer(1);
    card->OnDeleteActivityActionTriggered();
    QTRY_VERIFY_WITH_TIMEOUT(!FeedIds(page).contains(id), kWaitMs);
    // Removing the card is not enough: the upload work kept under the same id has to go as well,
    // or it would later publish a deleted post.
    QVERIFY(!ActivityImageUploadWorkManager::instance()->ContainsWork(id));

    // A reload does not bring it back, and its upload marks nothing published.
    QSignalSpy reloaded(&page, &GroupContentForm::RefreshActivityListSucceed);
    page.OnRefreshButtonClicked();
    QVERIFY(reloaded.wait(kWaitMs));
    // The absence check that follows would pass on a list that is still empty, so the reloaded
    // cards are waited for first.
    QTRY_VERIFY_WITH_TIMEOUT(!FeedIds(page).isEmpty(), kWaitMs);
    QVERIFY(!FeedIds(page).contains(id));
    const auto uploaded = [&]() {
        for (const vltest::ReceivedRequest& request : platform()->Requests()) {
            if (request.host == QLatin1String("upload"))
                return true;
        }
        return false;
    };
    // Makes sure an upload did reach the storage. Otherwise the final check would hold only
    // because there was nothing to finish.
    QTRY_VERIFY_WITH_TIMEOUT(uploaded(), kWaitMs);
    // Answered now, if the client still waits for it.
    platform()->ReleaseHeldReplies(QStringLiteral("POST"), QStringLiteral("/upload/"));
    // Built from the preview's id, so a publish call for another activity does not count.
    const QString publish_path = QStringLiteral("/kqactivity-mark-published/%1/").arg(id);
    QVERIFY(!QTest::qWaitFor([&]() { return !platform()->Requests(publish_path).isEmpty(); }, 5000));
}

void ComposerInFlightTest::TallComposerScrollsToItsPublishButton()
{
    QWidget window;
    window.resize(1600, 1000);
    auto* overlay = new MainFormStressForm(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    VLFavo favo;
    favo.entity = KindsCircle();
    overlay->OnCurrentGroupInfoUpdated(favo, VLFavoGroupDetail());
    overlay->OnPostActivityPushButtonClicked();
    PostActivityForm* composer = overlay->post_activity_form();
    QStringList files;
    // Nine files with sizes from 1000 to 1008 bytes, so that names and contents all differ, make
    // the file list long enough to push the publish button out of the window.
    for (int i = 0; i < 9; ++i)
        files << vltest::WriteTestFile(QStringLiteral("九个文件之%1.txt").arg(i), 1000 + i);
    FileDialogHelper::SetNextResult(files);
    QTest::mouseClick(composer->editor()->file_button(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(composer->publish_button()->isEnabled(), kWaitMs);
    // The sum is 1373, which is 373 more than the window's height of 1000, so the page cannot show
    // the whole composer without scrolling.
    QCOMPARE(composer->height(), 605 + 768);

    QPushButton* publish = composer->publish_button();
    const auto publish_in_view = [&]() {
        // Mapped to window coordinates on each call, since scrolling moves the button. The whole
        // button has to lie inside the window; a partly visible one does not count.
        const QRect button(publish->mapTo(&window, QPoint(0, 0)), publish->size());
        return QRect(QPoint(0, 0), window.size()).contains(button);
    };
    // Without this the scrolling loop could end before its first notch and prove nothing.
    QVERIFY(!publish_in_view());
    auto* area = overlay->findChild<ListForm*>(QStringLiteral("post_activity_scroll_area_"));
    QVERIFY(area);
    // Stops at the first notch that brings the button into view. The limit of 60 keeps the test
    // from looping forever if the area does not scroll, and the check after the loop then fails.
    for (int notch = 0; notch < 60 && !publish_in_view(); ++notch)
        WheelDown(area->viewport());
    QVERIFY(publish_in_view());

    QSignalSpy success(composer, &PostActivityForm::PostActivitySuccess);
    // A click on the scrolled button must do its work too: the post succeeds and the composer's
    // page closes.
    QTest::mouseClick(publish, Qt::LeftButton);
    QVERIFY(success.wait(kWaitMs));
    QVERIFY(overlay->PageStack().isEmpty());
}
