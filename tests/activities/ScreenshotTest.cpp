/*
 * Builds feed cards, comment panels, the failure banner and the composer from the test platform's
 * data and saves pictures of them. No pixels are compared: a test fails when data does not arrive,
 * an expected part is absent or a picture is not saved. The usual order is to build the widgets,
 * call Settle() so replies and images are in, size the window with FitToCards(), settle again for
 * the new layout, and save.
 */
#include "ScreenshotTest.h"

#include "ActivitiesTestSupport.h"
#include "TestFiles.h"
#include "WidgetHelpers.h"
#include "activities/ActivityCommentForm.h"
#include "activities/ActivityCommentItemWidget.h"
#include "activities/ActivityControlForm.h"
#include "activities/ActivityDocumentDisplayForm.h"
#include "activities/ActivityItemWidget.h"
#include "activities/ActivityVideoMeetingWidget.h"
#include "activities/ActivityVoicePlayerForm.h"
#include "activities/ActivityVoiceReportWidget.h"
#include "activities/CommentInputWidget.h"
#include "activities/ContentSettingWidget.h"
#include "activities/PostActivityFailureWidget.h"
#include "activities/PostActivityForm.h"
#include "mainwindow/MainFormStressForm.h"
#include "widgets/FileDialogHelper.h"
#include "widgets/list/ListForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

using activitytest::FeedWindow;
using vltest::PointAt;

namespace {

// Waits until the cards' requests and pictures have come.
bool Settle(QWidget* widget)
{
    // Replies come first, since a reply can bring further pictures to load; if they fail, the
    // images are not waited for. The pause after it runs the event loop for late layout and
    // painting and has no part in the result.
    const bool done = activitytest::WaitForReplies(widget) && activitytest::WaitForImages();
    QTest::qWait(200);
    return done;
}

// The window as tall as its cards, so the list needs no scroll bar.
void FitToCards(FeedWindow& window)
{
    // Call this after Settle(), as the sum uses the cards' present heights and content arriving
    // later may change them. Cards of 300 and 450 pixels give a window 752 high; the width stays.
    int height = 0;
    for (ListFormItemWidget* card : window.list()->item_widget_list_)
        height += card->height();
    window.window()->resize(window.window()->width(), height + 2);
}

// The card of the activity with its comment panel open on its first page of
// ten; null when the page did not come.
ActivityCommentForm* OpenComments(FeedWindow& window, int activity_id)
{
    ActivityItemWidget* card = window.Add(activitytest::FetchActivity(activity_id));
    QTest::mouseClick(card->control_form()->comment_button(), Qt::LeftButton);
    // Read right after the click, so the click itself has to create the panel. The wait wants
    // exactly ten rows, so an activity with fewer comments runs into the timeout and gives null.
    ActivityCommentForm* panel = card->comment_form();
    if (!panel || !QTest::qWaitFor([panel] { return panel->comment_rows().size() == 10; }, 20000))
        return nullptr;
    return panel;
}

}  // namespace

void ScreenshotTest::initTestCase()
{
    QVERIFY(activitytest::Prepare());
}

void ScreenshotTest::FeedOfEveryKind()
{
    const QVector<VLActivity> feed = activitytest::FetchFeed(activitytest::kKindsCircle);
    QVERIFY(feed.size() >= 16);
    // A few windows of cards, as the feed scrolls past them.
    constexpr int kCardsPerPicture = 5;
    // Sixteen activities make four pictures, feed_1 to feed_4: the last round starts at 15, qMin
    // stops it after one card, and 15 / 5 + 1 gives its number. Each round has its own window, so
    // no card shows up in two pictures.
    for (int first = 0; first < feed.size(); first += kCardsPerPicture) {
        FeedWindow window(3000);
        for (int i = first; i < qMin(first + kCardsPerPicture, feed.size()); ++i)
            window.Add(feed.at(i));
        QVERIFY(Settle(window.window()));
        FitToCards(window);
        QVERIFY(Settle(window.window()));
        QVERIFY(!activitytest::SaveScreenshot(window.window(),
                                              QStringLiteral("feed_%1").arg(first / kCardsPerPicture + 1))
                     .isEmpty());
    }
}

void ScreenshotTest::CardWithItsComments()
{
    FeedWindow window(1600);
    ActivityCommentForm* panel = OpenComments(window, 9101);
    QVERIFY(panel);
    QVERIFY(Settle(window.window()));
    // One reply box open with a draft, the comment box with a draft and a mention.
    for (ActivityCommentItemWidget* row : panel->comment_rows()) {
        // Takes the first comment by somebody else whose target is 0. The toggle is clicked before
        // the text is set, so the draft lands in a reply box that is already open.
        if (!row->is_mine() && row->comment().target == 0) {
            row->findChild<QCheckBox*>(QStringLiteral("reply_toggle_"))->click();
            row->reply_editor()->setPlainText(QString::fromUtf8("好的，我来通知家长。"));
            break;
        }
    }
    VLAtMemberInfo first;
    first.member = 1002;
    first.alias = QString::fromUtf8("张伟");
    VLAtMemberInfo second;
    second.member = 1003;
    second.alias = QString::fromUtf8("王芳");
    panel->SetAtMemberInfoList({first, second}, {1002, 1003}, false);
    panel->comment_box()->setPlainText(QString::fromUtf8("早读打卡的表格我已经做好了"));
    // Drafts and mentions can change the card's height, so they have to settle before the window
    // is fitted to it.
    QVERIFY(Settle(window.window()));
    FitToCards(window);
    QVERIFY(Settle(window.window()));
    QVERIFY(!activitytest::SaveScreenshot(window.window(), QStringLiteral("card_with_comments")).isEmpty());
}

void ScreenshotTest::ButtonsUnderThePointer()
{
    // Cards with every kind of button that answers the pointer, each under
    // it at once (role 1: every card has its menu button).
    {
        // The inner block destroys this window and its cards before the comment window below is
        // made.
        FeedWindow window(3000);
        // The activities are picked for their parts: documents, voice, report and meeting. The
        // accessors below are used without null checks, and first() needs at least one document,
        // so replacements must have the same parts.
        ActivityItemWidget* documents = window.Add(activitytest::FetchActivity(9105), 1);
        ActivityItemWidget* voice = window.Add(activitytest::FetchActivity(9106), 1);
        ActivityItemWidget* report = window.Add(activitytest::FetchActivity(9108), 1);
        ActivityItemWidget* meeting = window.Add(activitytest::FetchActivity(9109), 1);
        QVERIFY(Settle(window.window()));
        FitToCards(window);
        QVERIFY(Settle(window.window()));
        PointAt(documents->drop_down_button());
        // Shows the pressed look next to the merely hovered button of the first card. setDown()
        // emits no click, so no menu opens over the picture.
        voice->drop_down_button()->setDown(true);
        PointAt(documents->control_form()->like_button());
        PointAt(voice->control_form()->like_button());
        PointAt(report->control_form()->comment_button());
        PointAt(documents->document_widgets().first()->download_button());
        PointAt(voice->voice_player()->play_button());
        PointAt(report->report_widget());
        PointAt(meeting->meeting_widget());
        QVERIFY(Settle(window.window()));
        QVERIFY(!activitytest::SaveScreenshot(window.window(), QStringLiteral("buttons_under_pointer"))
                     .isEmpty());
    }
    // The comment panel: the send and @ buttons, and the rows' actions.
    FeedWindow window(1600);
    ActivityCommentForm* panel = OpenComments(window, 9101);
    QVERIFY(panel);
    QVERIFY(Settle(window.window()));
    panel->comment_box()->setPlainText(QString::fromUtf8("收到"));
    // Only the rows pointed at below show their actions, wherever the test
    // pointer last was when the rows came.
    for (ActivityCommentItemWidget* row : panel->comment_rows()) {
        // sendEvent() delivers at once and does not take ownership, so an event on the stack will
        // do.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(row, &leave);
    }
    PointAt(panel->input_area()->send_button());
    PointAt(panel->input_area()->mention_button());
    bool mine = false;
    bool others = false;
    for (ActivityCommentItemWidget* row : panel->comment_rows()) {
        // Points at the first own row and the first row of somebody else, and skips the rest. With
        // rows other, other, mine, it takes the first and the third.
        if (row->is_mine() ? !mine : !others) {
            PointAt(row);
            (row->is_mine() ? mine : others) = true;
        }
    }
    // Both kinds have to be among the ten rows loaded, or the picture would lack one set of
    // actions.
    QVERIFY(mine && others);
    FitToCards(window);
    QVERIFY(Settle(window.window()));
    QVERIFY(
        !activitytest::SaveScreenshot(window.window(), QStringLiteral("comments_under_pointer")).isEmpty());
}

void ScreenshotTest::FailureBanner()
{
    FeedWindow window(560);
    window.Add(activitytest::FetchActivity(9103));
    // A child of the window and not a row of the list, so it lies over the card, and the window
    // deletes it. It needs its own show(), since a child added to a visible parent stays hidden.
    auto* banner = new PostActivityFailureWidget(window.window());
    banner->setGeometry(0, 0, window.window()->width() - 4, 48);
    banner->show();
    QVERIFY(Settle(window.window()));
    QVERIFY(!activitytest::SaveScreenshot(window.window(), QStringLiteral("failure_banner")).isEmpty());
}

void ScreenshotTest::ComposerTallerThanTheWindow()
{
    QWidget window;
    window.resize(QGuiApplication::primaryScreen()->availableGeometry().size());
    // The main window's grey beneath the overlay's veil.
    window.setObjectName(QStringLiteral("screen_window_"));
    // The selector goes by the object name set above, so the colour stays on the window and does
    // not spread to the widgets inside it.
    window.setStyleSheet(QStringLiteral("#screen_window_{background: #F5F5F5;}"));
    auto* overlay = new MainFormStressForm(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    VLFavo favo;
    favo.entity.id = activitytest::kKindsCircle;
    favo.entity.name = QString::fromUtf8("高一年级组");
    overlay->OnCurrentGroupInfoUpdated(favo, VLFavoGroupDetail());
    overlay->OnPostActivityPushButtonClicked();
    PostActivityForm* composer = overlay->post_activity_form();
    composer->editor()->text_edit()->setPlainText(
        QString::fromUtf8("下周教研活动的资料，请各位老师提前阅读。"));
    QStringList files;
    // Nine files of different sizes, from 20000 up to 44000, to make the page longer than the
    // window.
    for (int i = 0; i < 9; ++i)
        files << vltest::WriteTestFile(QString::fromUtf8("教研资料%1.docx").arg(i + 1), 20000 + i * 3000);
    // Has to be set before the click, because the button's handler asks the helper for its files.
    FileDialogHelper::SetNextResult(files);
    QTest::mouseClick(composer->editor()->file_button(), Qt::LeftButton);
    // The enabled publish button serves as the sign that the added files are ready; until then the
    // page may still be changing.
    QTRY_VERIFY_WITH_TIMEOUT(composer->publish_button()->isEnabled(), 30000);
    auto* page = overlay->findChild<ListForm*>(QStringLiteral("post_activity_scroll_area_"));
    QVERIFY(page);
    // A maximum above zero means the page is taller than its view. Without that, the top and
    // bottom pictures would show the same thing.
    QVERIFY(page->verticalScrollBar()->maximum() > 0);
    QVERIFY(Settle(&window));
    QVERIFY(!activitytest::SaveScreenshot(&window, QStringLiteral("composer_nine_files_top")).isEmpty());
    // The maximum is read only now, after settling, because it follows the height of the page.
    page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
    QVERIFY(Settle(&window));
    QVERIFY(!activitytest::SaveScreenshot(&window, QStringLiteral("composer_nine_files_bottom")).isEmpty());
    FileDialogHelper::Reset();
}
