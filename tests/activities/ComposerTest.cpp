/*
 * Drives the post composer through real clicks and key presses against a fake platform, then
 * checks both what the widgets show and what the platform received. Before a click that opens a
 * file dialog or message box, a test stores the result that dialog or box will hand back, so the
 * click runs through without a user. Network answers come later through the event loop, which is
 * why signal spies are set up before the click and waited on after it. Window, composer and
 * platform state are set up anew for each test and each data row, so no test may count on what
 * another left behind.
 */
#include "ComposerTest.h"

#include "ActivitiesTestSupport.h"
#include "ComposerTestSupport.h"
#include "TestFiles.h"
#include "activities/ActivityImageUploadWorkManager.h"
#include "activities/ActivityItemWidget.h"
#include "activities/ContentSettingWidget.h"
#include "activities/PostActivityFailureWidget.h"
#include "activities/PostActivityFileUploadWidget.h"
#include "activities/PostActivityForm.h"
#include "activities/PostActivityImageUploadWidget.h"
#include "activities/PostActivityVideoUploadWidget.h"
#include "circles/GroupContentForm.h"
#include "common/SignalForwarder.h"
#include "media/MpvObject.h"
#include "model/VLAtMemberInfo.h"
#include "upload/FileProcessForm.h"
#include "widgets/FileDialogHelper.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/list/ListForm.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

using namespace composertest;

namespace {

// Upper bound for a single wait, not a delay: a spy or QTRY check returns as soon as its condition
// holds, so a generous value costs time only when a test fails.
constexpr int kWaitMs = 30000;

vltest::FakePlatform* platform()
{
    return activitytest::Prepare();
}

// Pulls the "sequence" values out in array order, so one comparison covers both their numbers and
// their order. An entry without the field still adds an element, which makes the comparison fail
// instead of hiding the gap.
QJsonArray Sequences(const QJsonArray& entries)
{
    QJsonArray sequences;
    for (const QJsonValue& entry : entries)
        sequences.append(entry.toObject().value(QStringLiteral("sequence")));
    return sequences;
}

}  // namespace

ComposerTest::ComposerTest() = default;
ComposerTest::~ComposerTest() = default;

void ComposerTest::initTestCase()
{
    // The other functions dereference platform() without a check of their own. When this one
    // fails, Qt Test skips the test functions, so none of them runs on a null pointer.
    QVERIFY(platform());
}

// Qt Test calls this before each test function and each data row. The reset comes before the
// composer is shown, so the new composer meets no replies, upload errors or dialog answers of an
// earlier test. ShowComposer hands back the window, which is owned here, and fills form_ through
// the pointer it is given.
void ComposerTest::init()
{
    ResetPlatformAndSeams(*platform());
    window_ = ShowComposer(&form_);
    QVERIFY(window_);
}

// Runs after a failed test as well. form_ owns nothing and is cleared together with the window, so
// no stale address stays between tests.
void ComposerTest::cleanup()
{
    window_.reset();
    form_ = nullptr;
}

// Follows a post without attachments from the empty composer to the request body and back to the
// empty composer. Publishing is possible only once there is text, and the same state has to return
// after the success signal.
void ComposerTest::TextPostCarriesMentions()
{
    QCOMPARE(form_->height(), 581);
    QVERIFY(!form_->publish_button()->isEnabled());
    // Text that looks like markup is typed on purpose: the body checked below must carry these
    // characters literally, neither escaped nor read as rich text.
    QTest::keyClicks(form_->editor()->text_edit(), QStringLiteral("hello <b>x</b>"));
    QVERIFY(form_->publish_button()->isEnabled());
    VLAtMemberInfo lily;
    lily.member = 1002;
    lily.alias = QStringLiteral("Lily");
    // The alias appears on the button, while the request names the member by number: 1002 has to
    // turn up in at_list below. The last argument is the flag for mentioning everyone.
    form_->SetAtMemberInfoList({lily}, {1002}, false);
    QCOMPARE(form_->editor()->at_member_button()->text(), QStringLiteral("@ Lily"));

    // wait() reports only an emission that happens while it is waiting, so the spy is connected
    // before the click and the wait starts right after it.
    QSignalSpy success(form_, &PostActivityForm::PostActivitySuccess);
    QTest::mouseClick(form_->publish_button(), Qt::LeftButton);
    QVERIFY(success.wait(kWaitMs));
    const QJsonObject body =
        LastJsonBody(*platform(), QStringLiteral("POST"), QStringLiteral("/kqactivity-new-default/"));
    QCOMPARE(body.value(QStringLiteral("group")).toInt(), activitytest::kKindsCircle);
    QCOMPARE(body.value(QStringLiteral("words")).toString(), QStringLiteral("hello <b>x</b>"));
    // The default of true makes a missing "at_all" fail the check; with the usual default of
    // false, an absent field would look like a correct one.
    QCOMPARE(body.value(QStringLiteral("at_all")).toBool(true), false);
    QCOMPARE(body.value(QStringLiteral("at_list")).toArray(), QJsonArray({1002}));
    // Nothing of the post stays.
    QVERIFY(form_->editor()->text_edit()->toPlainText().isEmpty());
    QCOMPARE(form_->editor()->at_member_button()->text(), QStringLiteral("@ 提醒谁看"));
    QVERIFY(form_->activity().at_list.isEmpty());
    QVERIFY(!form_->publish_button()->isEnabled());
}

// Covers an image post in its two stages: the platform first accepts the activity with the images'
// metadata and a preview enters the feed, then the files themselves are uploaded in the
// background. One upload is made to fail, so the banner and the resend are tested before the
// activity is marked as published.
void ComposerTest::ImagePostHeadsTheFeedAndResends()
{
    // The circle page the post goes to, as the main window shows it.
    GroupContentForm page;
    page.resize(1400, 900);
    page.show();
    VLFavo favo;
    favo.id = 1;
    favo.entity = KindsCircle();
    page.LoadFavoContent(favo);
    // The feed must have loaded before the post is made. The later check then shows the preview
    // taking its place ahead of items that were already there, not standing alone in a list still
    // loading.
    QTRY_VERIFY_WITH_TIMEOUT(!page.activity_list()->item_widget_list_.isEmpty(), kWaitMs);

    // Two landscape images and a portrait one, each with its own dimensions. A swapped order or
    // exchanged width and height therefore shows up in the resolutions compared below.
    const QStringList paths{WriteImage(QStringLiteral("wide.png"), 1000, 500),
                            WriteImage(QStringLiteral("tall.jpg"), 500, 1000, "JPG"),
                            WriteImage(QStringLiteral("photo.png"), 4000, 3000)};
    // Must be set before the click, as the dialog is asked and its result taken over while the
    // click is handled; the grid is checked directly afterwards without a wait.
    FileDialogHelper::SetNextResult(paths);
    QTest::mouseClick(form_->editor()->image_button(), Qt::LeftButton);
    QVERIFY(form_->image_grid());
    QVERIFY(form_->publish_button()->isEnabled());
    QVERIFY(!form_->editor()->image_button()->isVisible());
    // With the images attached the composer is 871 high, against 581 without attachments. The bare
    // height is checked again once the post has been accepted.
    QCOMPARE(form_->height(), 266 + 605);
    QCOMPARE(FileDialogHelper::Requests().last().title, QStringLiteral("选择图片"));
    QCOMPARE(FileDialogHelper::Requests().last().filter, QStringLiteral("图片文件(*.png *.jpg *.jpeg)"));

    // The second image fails its first upload.
    platform()->SetUploadError(QStringLiteral("image/") + FileMd5Hex(paths.at(1)), 599, 1);
    // Both spies are connected before publishing, as one click starts the whole chain: the preview
    // signal first, and later a finish signal for the upload work.
    QSignalSpy previews(SignalForwarder::instance(), &SignalForwarder::PostPreviewActivity);
    QSignalSpy finished(ActivityImageUploadWorkManager::instance(),
                        &ActivityImageUploadWorkManager::ActivityImageUploadWorkFinished);
    QTest::mouseClick(form_->publish_button(), Qt::LeftButton);
    QVERIFY(previews.wait(kWaitMs));
    const QJsonObject body =
        LastJsonBody(*platform(), QStringLiteral("POST"), QStringLiteral("/kqactivity-new-with-image/"));
    const QStringList resolutions{QStringLiteral("1000x500"), QStringLiteral("500x1000"),
                                  QStringLiteral("4000x3000")};
    const QJsonArray images = body.value(QStringLiteral("images")).toArray();
    QCOMPARE(images.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QJsonObject image = images.at(i).toObject();
        // The default of -1 matters for the first image: without it a missing sequence would read
        // as 0 and pass as correct.
        QCOMPARE(image.value(QStringLiteral("sequence")).toInt(-1), i);
        QCOMPARE(image.value(QStringLiteral("checksum")).toString(), FileMd5Hex(paths.at(i)));
        QCOMPARE(image.value(QStringLiteral("resolution")).toString(), resolutions.at(i));
    }
    // The composer is empty again, and the new activity heads the feed with
    // the pictures of the user's own files.
    QVERIFY(!form_->image_grid());
    QCOMPARE(form_->height(), 581);
    QVERIFY(form_->editor()->image_button()->isVisible());
    // The signal carries the activity itself, and its id is the key for the rest of the test: the
    // upload work, the head of the feed and the publish request are all looked up by it.
    const VLActivity preview = previews.last().at(0).value<VLActivity>();
    QCOMPARE(preview.images.size(), 3);
    QVERIFY(ActivityImageUploadWorkManager::instance()->ContainsWork(preview.id));
    // The condition is evaluated again and again while the event loop runs, so the emptiness test
    // has to stay in front: first() must not be called on an empty list, should the feed be
    // rebuilt in between.
    QTRY_VERIFY_WITH_TIMEOUT(
        !page.activity_list()->item_widget_list_.isEmpty() &&
            static_cast<ActivityItemWidget*>(page.activity_list()->item_widget_list_.first())
                    ->activity()
                    .id == preview.id,
        kWaitMs);

    // The failure shows as the page's banner; resending uploads again and
    // counts the stored images (614) as stored.
    QVERIFY(finished.wait(kWaitMs));
    // The second signal argument tells whether the work succeeded. It is false here because of the
    // one upload error set above, and true after the resend, when that single error has been used
    // up.
    QCOMPARE(finished.last().at(1).toBool(), false);
    QTRY_COMPARE(page.FailureBanners().size(), 1);
    // qobject_cast gives null for a widget of another type, so a wrong kind of banner ends in a
    // failed check and not in a call on the wrong class.
    auto* banner = qobject_cast<PostActivityFailureWidget*>(page.FailureBanners().first());
    QVERIFY(banner);
    QCOMPARE(banner->message_label()->text(), QStringLiteral("动态发送失败"));
    QCOMPARE(banner->retry_button()->text(), QStringLiteral("重新发送"));
    QVERIFY(activitytest::SaveScreenshot(&page, QStringLiteral("composer_post_failed")).size() > 0);
    QTest::mouseClick(banner->retry_button(), Qt::LeftButton);
    QVERIFY(finished.wait(kWaitMs));
    QCOMPARE(finished.last().at(1).toBool(), true);
    QTRY_VERIFY(page.FailureBanners().isEmpty());
    // The platform learns that the activity is complete through a separate PUT to the activity's
    // own path. It is checked after the successful resend, together with the work having left the
    // manager.
    const QString publish_path = QStringLiteral("/kqactivity-mark-published/%1/").arg(preview.id);
    QCOMPARE(LastJsonBody(*platform(), QStringLiteral("PUT"), publish_path),
             QJsonObject({{QStringLiteral("published"), true}}));
    QVERIFY(!ActivityImageUploadWorkManager::instance()->ContainsWork(preview.id));
    // Compares the stored size with the local file for all three images, so the resend must have
    // left the ones that were already uploaded intact too.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(platform()->UploadedObject(QStringLiteral("image/") + FileMd5Hex(paths.at(i))).size(),
                 QFileInfo(paths.at(i)).size());
    }
}

// Each row sits just past what is allowed: ten where nine is the limit, and 500 * 1024 * 1024 =
// 524288000 bytes, a size that is itself already refused. The image row leaves its size at 0,
// since the test does not use it for images.
void ComposerTest::RefusesTooMuch_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("toast");
    QTest::newRow("ten images") << "image" << 10 << qint64(0) << QStringLiteral("最多上传9张图片！");
    QTest::newRow("ten files") << "file" << 10 << qint64(100) << QStringLiteral("最多上传9个文件！");
    QTest::newRow("a file of 500 MiB")
        << "file" << 1 << qint64(524288000) << QStringLiteral("文件大小不能超过500MB！");
}

void ComposerTest::RefusesTooMuch()
{
    QFETCH(QString, kind);
    QFETCH(int, count);
    QFETCH(qint64, size);
    QFETCH(QString, toast);
    QStringList paths;
    // Index and size go into the file names, so the ten paths of a row are distinct and the
    // refusal comes from their number, not from repeated paths.
    for (int i = 0; i < count; ++i) {
        paths << (kind == QLatin1String("image")
                      ? WriteImage(QStringLiteral("many-%1.png").arg(i), 30, 20)
                      : WriteSparseFile(QStringLiteral("many-%1-%2.txt").arg(size).arg(i), size));
    }
    FileDialogHelper::SetNextResult(paths);
    // The message box opens and is answered within the click, so its answer has to be waiting
    // beforehand.
    MessageBoxForm::SetNextAnswer(0);
    QPushButton* button =
        kind == QLatin1String("image") ? form_->editor()->image_button() : form_->editor()->file_button();
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(ShownTexts(), QStringList{toast});
    // The whole selection is refused: the composer does not keep the first nine of ten. The button
    // stays visible, so the user can choose again.
    QVERIFY(!form_->image_grid());
    QVERIFY(!form_->file_list());
    QVERIFY(button->isVisible());
}

// Tests the two path checks directly, without a dialog. 524287999 bytes pass and 524288000 do not,
// and the large file stands second in the list, so looking at the first path alone would not be
// enough.
void ComposerTest::TellsOversizedFilesAtTheLimit()
{
    const QString below = WriteSparseFile(QStringLiteral("below.bin"), 524287999);
    const QString at = WriteSparseFile(QStringLiteral("at.bin"), 524288000);
    QVERIFY(!PostActivityForm::HasOversizedFile({below}));
    QVERIFY(PostActivityForm::HasOversizedFile({below, at}));
    // Paths are compared with regard to case: "/a" is already attached and drops out, while "/A"
    // counts as a new path and stays. The remaining paths keep their order.
    QCOMPARE(PostActivityForm::FilterNewPaths(
                 {QStringLiteral("/a"), QStringLiteral("/A"), QStringLiteral("/b")}, {QStringLiteral("/a")}),
             QStringList({QStringLiteral("/A"), QStringLiteral("/b")}));
}

// Files, unlike images, are uploaded before the post is sent, so the publish button stays disabled
// until the last one is stored. One upload is held in failure to show that two finished files out
// of three are not enough.
void ComposerTest::FilePostWaitsForEveryUpload()
{
    QStringList paths;
    for (int i = 0; i < 3; ++i)
        paths << vltest::WriteTestFile(QStringLiteral("文档%1.docx").arg(i), 3000 + i * 1000);
    // The second file's upload fails until the user retries it.
    platform()->SetUploadError(QStringLiteral("files/") + FileMd5Hex(paths.at(1)), 599);

    FileDialogHelper::SetNextResult(paths);
    QTest::mouseClick(form_->editor()->file_button(), Qt::LeftButton);
    PostActivityFileUploadWidget* list = form_->file_list();
    QVERIFY(list);
    // With three cards this is 64 + 264 = 328, so the list grows by 88 for each card.
    QCOMPARE(list->height(), 64 + 3 * 88);
    QSignalSpy complete(list, &PostActivityFileUploadWidget::AllFilesUploadSucceed);
    // finished_ means that a card's upload has ended, not that it succeeded: the second card gets
    // there by failing. Once all three have ended, the short wait below can show that the success
    // signal stays away.
    QTRY_VERIFY_WITH_TIMEOUT(
        list->cards().at(0)->finished_ && list->cards().at(1)->finished_ && list->cards().at(2)->finished_,
        kWaitMs);
    QVERIFY(!QTest::qWaitFor([&]() { return !complete.isEmpty(); }, 300));
    // One "files" ticket per file, for its checksum.
    QStringList ticket_checksums;
    for (const vltest::ReceivedRequest& request :
         platform()->Requests(QStringLiteral("/kqqc-upload-request/"))) {
        QCOMPARE(request.QueryItem(QStringLiteral("type")), QStringLiteral("files"));
        ticket_checksums << request.QueryItem(QStringLiteral("checksum"));
    }
    // The tickets are requested independently and may arrive in any order, so both lists are
    // sorted. Comparing the full lists also catches a ticket asked for twice or not at all.
    ticket_checksums.sort();
    QStringList file_checksums{FileMd5Hex(paths.at(0)), FileMd5Hex(paths.at(1)), FileMd5Hex(paths.at(2))};
    file_checksums.sort();
    QCOMPARE(ticket_checksums, file_checksums);
    QVERIFY(!form_->publish_button()->isEnabled());

    // The error was set without a count and would hit the retry as well, so it has to be removed
    // before the button is clicked. Only the second card is retried; the other two count as done.
    platform()->Control(QStringLiteral("DELETE"), QStringLiteral("/upload/errors"));
    QTest::mouseClick(list->cards().at(1)->findChild<QPushButton*>(QStringLiteral("retry_button_")),
                      Qt::LeftButton);
    QVERIFY(complete.wait(kWaitMs));
    QVERIFY(form_->publish_button()->isEnabled());
    QSignalSpy success(form_, &PostActivityForm::PostActivitySuccess);
    QTest::mouseClick(form_->publish_button(), Qt::LeftButton);
    QVERIFY(success.wait(kWaitMs));
    const QJsonArray files =
        LastJsonBody(*platform(), QStringLiteral("POST"), QStringLiteral("/kqactivity-new-with-file/"))
            .value(QStringLiteral("files"))
            .toArray();
    // The order is that of the selection, not of completion: the second file was stored last and
    // still has sequence 1.
    QCOMPARE(Sequences(files), QJsonArray({0, 1, 2}));
    for (int i = 0; i < 3; ++i) {
        const QJsonObject file = files.at(i).toObject();
        QCOMPARE(file.value(QStringLiteral("name")).toString(), QFileInfo(paths.at(i)).fileName());
        QCOMPARE(file.value(QStringLiteral("size")).toInt(), 3000 + i * 1000);
        QCOMPARE(file.value(QStringLiteral("checksum")).toString(), FileMd5Hex(paths.at(i)));
        QCOMPARE(file.value(QStringLiteral("key")).toString(),
                 QStringLiteral("files/") + FileMd5Hex(paths.at(i)));
    }
    QVERIFY(!form_->file_list());
}

// Like files, a video is uploaded as soon as it is chosen, and publishing opens only after that.
// The post then refers to the stored object by key and repeats size, length and checksum of the
// local clip.
void ComposerTest::VideoPostCarriesItsUpload()
{
    const QString clip = VideoClip(QStringLiteral("clip.mp4"), 3);
    QVERIFY(!clip.isEmpty());
    FileDialogHelper::SetNextResult(clip);
    QTest::mouseClick(form_->editor()->video_button(), Qt::LeftButton);
    PostActivityVideoUploadWidget* video = form_->video_widget();
    QVERIFY(video);
    QCOMPARE(FileDialogHelper::Requests().last().filter, QStringLiteral("视频文件(*.mp4)"));
    QVERIFY(!form_->publish_button()->isEnabled());
    QSignalSpy progress(video, &PostActivityVideoUploadWidget::UpdateProgressBarValue);
    QSignalSpy stored(video, &PostActivityVideoUploadWidget::UploadSucceed);
    QVERIFY(stored.wait(kWaitMs));
    QVERIFY(!progress.isEmpty());
    QVERIFY(!video->progress_bar()->isVisible());
    QCOMPARE(video->delete_button()->text(), QStringLiteral("删除"));
    // The preview shows the first frame, paused and without sound.
    QTRY_VERIFY_WITH_TIMEOUT(video->video().time_len == 3, kWaitMs);
    // The player takes on its state asynchronously, so "pause" is polled. Once it reads true,
    // "mute" is read a single time.
    QTRY_COMPARE_WITH_TIMEOUT(video->player()->getMpvPropertyVariant(QStringLiteral("pause")).toBool(), true,
                              kWaitMs);
    QCOMPARE(video->player()->getMpvPropertyVariant(QStringLiteral("mute")).toBool(), true);
    QVERIFY(form_->publish_button()->isEnabled());

    QSignalSpy success(form_, &PostActivityForm::PostActivitySuccess);
    QTest::mouseClick(form_->publish_button(), Qt::LeftButton);
    QVERIFY(success.wait(kWaitMs));
    const QJsonObject posted =
        LastJsonBody(*platform(), QStringLiteral("POST"), QStringLiteral("/kqactivity-new-with-video/"))
            .value(QStringLiteral("video"))
            .toObject();
    QCOMPARE(posted.value(QStringLiteral("size")).toInt(), int(QFileInfo(clip).size()));
    QCOMPARE(posted.value(QStringLiteral("time_len")).toInt(), 3);
    QCOMPARE(posted.value(QStringLiteral("checksum")).toString(), FileMd5Hex(clip));
    QCOMPARE(posted.value(QStringLiteral("key")).toString(), QStringLiteral("video/") + FileMd5Hex(clip));
    // Looks the object up under the key from the request, which ties the post to the data really
    // stored and not just to a well-formed name.
    QCOMPARE(platform()->UploadedObject(posted.value(QStringLiteral("key")).toString()).size(),
             QFileInfo(clip).size());
    QVERIFY(!form_->video_widget());
}

void ComposerTest::DeletedUploadingVideoSaysNothing()
{
    const QString clip = VideoClip(QStringLiteral("clip.mp4"), 3);
    QVERIFY(!clip.isEmpty());
    // The ticket comes late: the user deletes the video before.
    platform()->Control(
        QStringLiteral("POST"), QStringLiteral("/replies"),
        QJsonObject{{QStringLiteral("method"), QStringLiteral("GET")},
                    {QStringLiteral("path"), QStringLiteral("/kqqc-upload-request/")},
                    {QStringLiteral("status"), 200},
                    {QStringLiteral("json"),
                     QJsonObject{{QStringLiteral("bucket"), QStringLiteral("demo")},
                                 {QStringLiteral("domain"), QStringLiteral("127.0.0.1/files")},
                                 {QStringLiteral("key"), QStringLiteral("video/late")},
                                 {QStringLiteral("uptoken"),
                                  vltest::FakePlatform::MakeUploadToken(QStringLiteral("demo"),
                                                                        QStringLiteral("video/late"))}}},
                    {QStringLiteral("delay_ms"), 1500}});
    // The ticket is held back for 1500 ms, so the delete click below comes while the upload is
    // still waiting for it.
    FileDialogHelper::SetNextResult(clip);
    QTest::mouseClick(form_->editor()->video_button(), Qt::LeftButton);
    // A QPointer turns null when the widget is destroyed. That is how the test sees the end of an
    // object the composer has already let go of.
    QPointer<PostActivityVideoUploadWidget> video = form_->video_widget();
    QVERIFY(video);
    QSignalSpy stored(video.data(), &PostActivityVideoUploadWidget::UploadSucceed);
    MessageBoxForm::SetNextAnswer(1);
    QTest::mouseClick(video->delete_button(), Qt::LeftButton);
    QCOMPARE(ShownTexts(), QStringList{QStringLiteral("删除视频？")});
    // Removal happens in two steps. The composer forgets the video at once and offers its button
    // again, while the widget lives on hidden until its pending work has ended.
    QVERIFY(!form_->video_widget());
    QVERIFY(!video->isVisible());
    QVERIFY(form_->editor()->video_button()->isVisible());
    // It goes once its work ended, and nothing reaches the composer.
    QTRY_VERIFY_WITH_TIMEOUT(video.isNull(), kWaitMs);
    // Counted only after the widget is gone, when it can no longer emit anything; an earlier check
    // could miss a late signal.
    QCOMPARE(stored.size(), 0);
    QVERIFY(form_->activity().video.checksum.isEmpty());
    QVERIFY(!form_->publish_button()->isEnabled());
}

// The platform accepts the post but returns one upload ticket for two images. The composer has to
// treat this as a failed post: no preview, no upload work under the returned id, and both images
// still attached so the user can publish again.
void ComposerTest::MismatchedTicketsFailThePost()
{
    platform()->SetJsonReply(
        QStringLiteral("POST"), QStringLiteral("/kqactivity-new-with-image/"), 201,
        QJsonObject{{QStringLiteral("id"), 990001},
                    {QStringLiteral("words"), QString()},
                    {QStringLiteral("images_meta"),
                     QJsonArray{QJsonObject{{QStringLiteral("domain"), QStringLiteral("127.0.0.1/files")},
                                            {QStringLiteral("key"), QStringLiteral("image/only-one")},
                                            {QStringLiteral("uptoken"), QStringLiteral("t")}}}}});
    FileDialogHelper::SetNextResult(QStringList{WriteImage(QStringLiteral("m1.png"), 30, 30),
                                                WriteImage(QStringLiteral("m2.png"), 40, 40)});
    QTest::mouseClick(form_->editor()->image_button(), Qt::LeftButton);
    QSignalSpy previews(SignalForwarder::instance(), &SignalForwarder::PostPreviewActivity);
    MessageBoxForm::SetNextAnswer(0);
    QTest::mouseClick(form_->publish_button(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(ShownTexts(), QStringList{QStringLiteral("发布失败，请检查网络后重试!")},
                              kWaitMs);
    // Meaningful only after the failure box has been shown, since by then the answer has been
    // handled; checked right after the click, the count would be zero in any case.
    QCOMPARE(previews.size(), 0);
    QVERIFY(!ActivityImageUploadWorkManager::instance()->ContainsWork(990001));
    QVERIFY(form_->image_grid());
    QCOMPARE(form_->image_grid()->image_paths().size(), 2);
    QVERIFY(form_->publish_button()->isEnabled());
}

// An answer of -1 marks the row where no question may appear. Otherwise 0 keeps the draft and 1
// drops it. The rows with a mention and an image show that content other than text triggers the
// question too.
void ComposerTest::CancellingAsksWhenThereIsContent_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("answer");
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("text, kept") << "text" << 0;
    QTest::newRow("text, dropped") << "text" << 1;
    QTest::newRow("mention of all, dropped") << "at_all" << 1;
    QTest::newRow("image, dropped") << "image" << 1;
}

void ComposerTest::CancellingAsksWhenThereIsContent()
{
    QFETCH(QString, content);
    QFETCH(int, answer);
    if (content == QLatin1String("text"))
        QTest::keyClicks(form_->editor()->text_edit(), QStringLiteral("draft"));
    if (content == QLatin1String("at_all"))
        form_->SetAtMemberInfoList({}, {}, true);
    if (content == QLatin1String("image")) {
        FileDialogHelper::SetNextResult(WriteImage(QStringLiteral("draft.png"), 30, 30));
        QTest::mouseClick(form_->editor()->image_button(), Qt::LeftButton);
    }
    QSignalSpy cancelled(form_, &PostActivityForm::CancelPostActivity);
    if (answer >= 0)
        MessageBoxForm::SetNextAnswer(answer);
    QTest::mouseClick(form_->findChild<QPushButton*>(QStringLiteral("post_activity_close_button_")),
                      Qt::LeftButton);
    if (answer < 0) {
        QVERIFY(MessageBoxForm::ShownBoxes().isEmpty());
        QCOMPARE(cancelled.size(), 1);
        return;
    }
    QCOMPARE(ShownTexts(), QStringList{QStringLiteral("取消发布？（已编辑的内容将不会保存）")});
    // The answer doubles as the expected number of signals: 0 means the user stayed and nothing
    // was cancelled, 1 means exactly one cancel.
    QCOMPARE(cancelled.size(), answer);
    const bool kept = answer == 0;
    // Text may remain only in the "text, kept" row. The checks after it hold for that row as well,
    // because it never had a mention or an image.
    QCOMPARE(!form_->editor()->text_edit()->toPlainText().isEmpty(),
             kept && content == QLatin1String("text"));
    QVERIFY(!form_->activity().at_all);
    QCOMPARE(form_->editor()->at_member_button()->text(), QStringLiteral("@ 提醒谁看"));
    QVERIFY(!form_->image_grid());
    QCOMPARE(form_->height(), 581);
}

// A card dropped while its ticket is still asked for goes at once: nobody
// waits for that ticket, and a server that never answers would keep it (and
// its request) to the program's exit.
void ComposerTest::DroppedFilesGiveUpTheirTickets()
{
    platform()->Control(QStringLiteral("POST"), QStringLiteral("/replies"),
                        QJsonObject{{QStringLiteral("method"), QStringLiteral("GET")},
                                    {QStringLiteral("path"), QStringLiteral("/kqqc-upload-request/")},
                                    {QStringLiteral("hang"), true}});
    FileDialogHelper::SetNextResult(QStringList{vltest::WriteTestFile(QStringLiteral("a.docx"), 3000),
                                                vltest::WriteTestFile(QStringLiteral("b.docx"), 4000)});
    QTest::mouseClick(form_->editor()->file_button(), Qt::LeftButton);
    QVERIFY(form_->file_list());
    // The cards are copied into guarded pointers before the composer is closed, because the list
    // that hands them out disappears with the close.
    QList<QPointer<FileProcessForm>> cards;
    for (FileProcessForm* card : form_->file_list()->cards())
        cards.append(card);
    QCOMPARE(cards.size(), 2);
    // Waits until both ticket requests have reached the platform. Closing earlier could drop the
    // cards before they had asked, and the case of a request under way would go untested.
    QTRY_COMPARE_WITH_TIMEOUT(platform()->Requests(QStringLiteral("/kqqc-upload-request/")).size(), 2,
                              kWaitMs);

    MessageBoxForm::SetNextAnswer(1);
    QTest::mouseClick(form_->findChild<QPushButton*>(QStringLiteral("post_activity_close_button_")),
                      Qt::LeftButton);
    QVERIFY(!form_->file_list());
    // The requests still hang at this point, so the cards can only vanish by giving up on them,
    // not by receiving an answer.
    QTRY_VERIFY_WITH_TIMEOUT(!cards.at(0) && !cards.at(1), kWaitMs);
}

// Takes one screenshot each for images, files and video in the same composer. Between them the
// draft is cancelled with a confirmed question, which empties the composer for the next kind of
// attachment.
void ComposerTest::Pictures()
{
    form_->editor()->text_edit()->insertPlainText(QStringLiteral("本周教研活动的照片，请大家查看。"));
    VLAtMemberInfo a;
    a.member = 1002;
    a.alias = QStringLiteral("李老师");
    VLAtMemberInfo b;
    b.member = 1003;
    b.alias = QStringLiteral("王老师");
    form_->SetAtMemberInfoList({a, b}, {1002, 1003}, false);
    QStringList images;
    for (int i = 0; i < 4; ++i)
        images << WriteImage(QStringLiteral("shot-%1.png").arg(i), 800 + i * 200, 600);
    FileDialogHelper::SetNextResult(images);
    QTest::mouseClick(form_->editor()->image_button(), Qt::LeftButton);
    QVERIFY(!activitytest::SaveScreenshot(window_.get(), QStringLiteral("composer_images")).isEmpty());
    MessageBoxForm::SetNextAnswer(1);
    QTest::mouseClick(form_->findChild<QPushButton*>(QStringLiteral("post_activity_close_button_")),
                      Qt::LeftButton);

    // Files while they upload: a slow ticket keeps them in progress.
    platform()->Control(QStringLiteral("POST"), QStringLiteral("/replies"),
                        QJsonObject{{QStringLiteral("method"), QStringLiteral("GET")},
                                    {QStringLiteral("path"), QStringLiteral("/kqqc-upload-request/")},
                                    {QStringLiteral("hang"), true}});
    FileDialogHelper::SetNextResult(
        QStringList{vltest::WriteTestFile(QStringLiteral("课程安排.docx"), 300000),
                    vltest::WriteTestFile(QStringLiteral("成绩统计.xlsx"), 120000)});
    QTest::mouseClick(form_->editor()->file_button(), Qt::LeftButton);
    QVERIFY(!activitytest::SaveScreenshot(window_.get(), QStringLiteral("composer_files")).isEmpty());
    MessageBoxForm::SetNextAnswer(1);
    QTest::mouseClick(form_->findChild<QPushButton*>(QStringLiteral("post_activity_close_button_")),
                      Qt::LeftButton);
    // The hanging reply covers the ticket path that the video needs as well. Left in place, it
    // would keep the upload from ever succeeding and the wait below would run out.
    platform()->ClearReplies();

    const QString clip = VideoClip(QStringLiteral("clip.mp4"), 3);
    FileDialogHelper::SetNextResult(clip);
    QTest::mouseClick(form_->editor()->video_button(), Qt::LeftButton);
    QSignalSpy stored(form_->video_widget(), &PostActivityVideoUploadWidget::UploadSucceed);
    QVERIFY(stored.wait(kWaitMs));
    // The upload signal says nothing about the player having drawn its frame, so the event loop
    // gets another half second before the picture is taken.
    QTest::qWait(500);
    QVERIFY(!activitytest::SaveScreenshot(window_.get(), QStringLiteral("composer_video")).isEmpty());
}
