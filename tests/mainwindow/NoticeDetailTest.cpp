/*
 * Walks through one whole visit to the notices in the demo main window: open the list, choose a
 * notice, open a photo and then a video from its card, and leave by the message button.
 * initTestCase() first stores two comment notices, which give the rows that the test clicks. Each
 * step starts from the state the one before it left, so the steps cannot be reordered. Loading,
 * storing and playback finish later than the call that starts them, which is why many checks poll
 * or wait.
 */
#include "NoticeDetailTest.h"

#include "../media/MediaFixtures.h"
#include "ClientPlatform.h"
#include "DemoScene.h"
#include "MainWindowTestSupport.h"
#include "activities/ActivityImageWidget.h"
#include "activities/ActivityItemWidget.h"
#include "activities/ActivityVideoWidget.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/MainFormContentWidget.h"
#include "mainwindow/MainFormStressForm.h"
#include "media/ImageBrowserWidget.h"
#include "media/MpvObject.h"
#include "media/VideoPlayerWidget.h"
#include "notices/MessageDetailForm.h"
#include "notices/MessageForm.h"
#include "notices/MessageItemWidget.h"
#include "realtime/store/DatabaseManager.h"
#include "session/CurrentUserInfo.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/WidgetAccessHelper.h"
#include "widgets/image/ImageLoader.h"
#include "widgets/list/ListForm.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Upper limit in milliseconds for the slow steps; a wait ends as soon as its condition holds.
constexpr int kWait = 20000;
constexpr int kPhotos = 9103;  // four photos, the demo user's own
constexpr int kVideo = 9107;

// Gives 0 while the panel has no card, so a polling check can call it before the activity has
// loaded.
int CardId(MessageDetailForm* form)
{
    return form->activity_item_widget() ? form->activity_item_widget()->activity().id : 0;
}

// An index past the end gives null instead of failing, so a test can poll for a row that has not
// arrived yet.
MessageItemWidget* RowAbout(ListForm* list, int index)
{
    return qobject_cast<MessageItemWidget*>(list->item_widget_list_.value(index));
}

}  // namespace

void NoticeDetailTest::initTestCase()
{
    mwtest::StartClientServices();
    platform_ = vltest::StartDemoClientPlatform();
    QVERIFY(platform_);
    mwtest::ClearListCache();
    QVERIFY(mwtest::LogInDemoUser());
    // Comments on two activities of 高一年级组, the photos' the newer, both
    // newer than the notices other test classes leave in the store.
    const QList<QPair<int, QString>> comments = {{kVideo, QStringLiteral("视频很清楚，谢谢分享。")},
                                                 {kPhotos, QStringLiteral("照片拍得真好！")}};
    // n = 0 stores message 7100 about the video, sent 120 seconds ago, and n = 1 stores 7101 about
    // the photos, sent 60 seconds ago. The photo notice is the newer one and is expected in row 0,
    // the video notice in row 1.
    for (int n = 0; n < comments.size(); ++n) {
        VLNoticeMessage notice;
        notice.message_type = VLNoticeMessage::kComment;
        notice.message_id = 7100 + n;
        notice.activity_id = comments.at(n).first;
        notice.group_id = 302;
        notice.message_from = 1002;
        notice.message_text = comments.at(n).second;
        notice.send_date = QDateTime::currentDateTimeUtc().addSecs(-120 + 60 * n);
        emit DatabaseManager::instance()->StoreNoticeMessageSignal(GetCurrentUserInfo().id, notice);
    }
    // The window opened by the test shows these notices, so the store has to be done with them
    // first.
    mwtest::WaitForStore();
}

void NoticeDetailTest::cleanupTestCase()
{
    WidgetAccessHelper::instance()->SetMainForm(nullptr);
    platform_.reset();
}

void NoticeDetailTest::ChosenNoticeOpensBesideTheCircleList()
{
    MessageBoxForm::ResetSeam();
    std::unique_ptr<MainForm> window(mwtest::OpenDemoMainWindow());
    QVERIFY(window);
    MainFormContentWidget* content = window->content_widget();
    MessageDetailForm* detail = content->message_detail_form();
    auto* message_button = window->findChild<QPushButton*>(QStringLiteral("message_push_button_"));
    message_button->click();
    auto* notices = window->findChild<MessageForm*>();
    QTRY_VERIFY_WITH_TIMEOUT(notices->isVisible(), kWait);
    ListForm* notice_list = notices->findChild<ListForm*>();
    // A second row means that both notices are listed; with only one in, row 0 might not be the
    // photo notice.
    QTRY_VERIFY(RowAbout(notice_list, 1));

    QTest::mouseClick(RowAbout(notice_list, 0), Qt::LeftButton);
    QVERIFY(detail->isVisible());
    // The panel reaches the right edge of the content area: beside a list 200 wide in an area of
    // 1000 it starts at 202 and is 798 wide.
    const int left = content->findChild<QWidget*>(QStringLiteral("group_list_widget_"))->width() + 2;
    QCOMPARE(detail->geometry(), QRect(left, 0, content->width() - left, content->height()));
    QTRY_COMPARE_WITH_TIMEOUT(CardId(detail), kPhotos, kWait);
    // A click outside the pop-up closes it; the column takes over.
    notices->close();
    QVERIFY(detail->isVisible());
    QCOMPARE(detail->message_list_form_->item_widget_list_.size(), notice_list->item_widget_list_.size());

    // Replies are awaited first because they can start image requests; the short wait at the end
    // leaves time for painting before the screenshot.
    QVERIFY(vltest::WaitForReplies(detail));
    QVERIFY(QTest::qWaitFor([] { return ImageLoader::instance()->PendingRequestCount() == 0; }, kWait));
    QTest::qWait(200);
    QVERIFY(!mwtest::SaveScreenshot(window.get(), QStringLiteral("main_window_notice_detail")).isEmpty());

    // The card's third photo opens the image page on it.
    MainFormStressForm* overlay = window->stress_form();
    QTest::mouseClick(detail->activity_item_widget()->image_widget()->image_button(2), Qt::LeftButton);
    QVERIFY(overlay->isVisible());
    QCOMPARE(overlay->currentWidget(), overlay->image_page());
    QCOMPARE(overlay->image_browser_widget()->current_image_index(), 2);
    auto* shown = overlay->image_browser_widget()->findChild<QLabel*>(QStringLiteral("image_label_"));
    // The image page opens before its picture is there, so the label is polled for a pixmap.
    QTRY_VERIFY_WITH_TIMEOUT(!shown->pixmap(Qt::ReturnByValue).isNull(), kWait);
    overlay->image_browser_widget()->OnCloseButtonClicked();
    QVERIFY(!overlay->isVisible());

    // The video notice, chosen in the column, and its card's video.
    QTest::mouseClick(RowAbout(detail->message_list_form_, 1), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(CardId(detail), kVideo, kWait);
    const VLMultimedia video = detail->activity_item_widget()->activity().video;
    QTest::mouseClick(detail->activity_item_widget()->video_widget()->findChild<QPushButton*>(
                          QStringLiteral("play_button_")),
                      Qt::LeftButton);
    VideoPlayerWidget* player = overlay->video_player_widget();
    QVERIFY(player);
    // Set before the event loop is run for playback below.
    mediatest::UseNullAudio(*player->mpv_object());
    QVERIFY(overlay->isVisible());
    QCOMPARE(overlay->currentWidget(), overlay->video_page());
    QCOMPARE(player->source_type, 0);
    QCOMPARE(player->video.url, video.url);
    // Playing, then closed.
    QSignalSpy started(player->mpv_object(), &MpvObject::playbackStarted);
    // wait() reports only a signal that arrives while it runs. Processing events for long between
    // the click and this line could let playback start unseen and fail the check.
    QVERIFY(started.wait(kWait));
    player->OnCloseButtonClicked();
    // The player does not have to be gone when the close handler returns, so the accessor is
    // polled until it gives null.
    QTRY_VERIFY_WITH_TIMEOUT(!overlay->video_player_widget(), kWait);
    QVERIFY(!overlay->isVisible());

    // The message button ends the visit: the panel closes, the notices are read.
    QSignalSpy all_read(DatabaseManager::instance(), &DatabaseManager::SetAllNoticeMessageReadSignal);
    // The signal is counted right after the click without waiting, so it has to be sent from
    // within the click, and once only.
    message_button->click();
    QVERIFY(detail->isHidden());
    QCOMPARE(all_read.size(), 1);
    QVERIFY(detail->message_list_form_->item_widget_list_.isEmpty());
    QVERIFY(notice_list->item_widget_list_.isEmpty());
    // Lets replies still on their way finish before the window is destroyed at the end of the
    // scope.
    QVERIFY(vltest::WaitForReplies(window.get()));
}
