/*
 * Brings the circle page into three states in turn and saves a picture of each, stopping at the
 * first step that fails. Each state is waited for and then settled, so that no picture shows a
 * half-loaded card. The order matters: the whole feed is loaded first, and the later scenes pick
 * their cards out of it. The last scene adds a post that exists only in the window and cancels it
 * after the picture.
 */
#include "FeedScenes.h"

#include "CircleScenes.h"
#include "CirclesTestSupport.h"
#include "MainWindowTestSupport.h"
#include "activities/ActivityCommentForm.h"
#include "activities/ActivityControlForm.h"
#include "activities/ActivityItemWidget.h"
#include "circles/GroupContentForm.h"
#include "common/SignalForwarder.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/MainFormContentWidget.h"
#include "widgets/image/ImageLoader.h"
#include "widgets/list/ListForm.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QNetworkReply>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

namespace circlestest {

namespace {

// The activities below have to be in this circle's feed, since FeedCard looks for them on its
// page.
constexpr int kKindsCircle = 302;
constexpr int kCommentedActivity = 9101;  // 11 comments: two pages
constexpr int kOwnActivity = 9103;        // the demo user's

// Once the cards' own requests and the pictures asked for so far are in.
bool Settle(QWidget* widget)
{
    // The search goes through all descendants, so replies owned by any card inside the widget
    // count. The image loader's requests are asked for separately.
    const bool settled = mwtest::WaitUntil([widget]() {
        for (const QNetworkReply* reply : widget->findChildren<QNetworkReply*>()) {
            if (reply->isRunning()) {
                return false;
            }
        }
        return ImageLoader::instance()->PendingRequestCount() == 0;
    });
    // The last answers may have queued layout and paint work. Delivering it and waiting 300 ms
    // more lets it reach the screen before a picture is taken.
    QCoreApplication::sendPostedEvents();
    QTest::qWait(300);
    return settled;
}

bool Save(const QPixmap& picture, const QString& folder, const QString& name, QString* problem)
{
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!picture.save(path)) {
        *problem = QStringLiteral("cannot save ") + path;
        return false;
    }
    return true;
}

}  // namespace

// SaveFeedScenes takes these by index, so reordering them would save pictures under the wrong
// names.
QStringList FeedSceneNames()
{
    return {QStringLiteral("feed_every_kind"), QStringLiteral("feed_comment_panel"),
            QStringLiteral("feed_failure_banner")};
}

bool SaveFeedScenes(MainForm* window, const QString& folder, QString* problem)
{
    if (!QDir().mkpath(folder)) {
        *problem = QStringLiteral("no folder ") + folder;
        return false;
    }
    GroupContentForm* page = window->content_widget()->group_content_form();
    ListForm* feed = page->activity_list();
    QScrollBar* bar = feed->verticalScrollBar();
    if (!SelectCircle(window, kKindsCircle) ||
        !mwtest::WaitUntil([&]() { return FeedCard(page, kCommentedActivity) != nullptr; })) {
        *problem = QStringLiteral("the feed of every kind did not come");
        return false;
    }

    // Every page, then the whole column of cards at once. A card fetches its
    // pictures when it comes into view: the feed is scrolled past them all first.
    if (!LoadWholeFeed(page) || !Settle(window)) {
        *problem = QStringLiteral("the feed of every kind did not load to its end");
        return false;
    }
    // The bound lies one page past the maximum so that the end is reached too. With a maximum of
    // 1000 and a page of 400 the values are 0, 400, 800 and 1200, and the bar clamps the last to
    // 1000; stopping at the maximum would leave the final 200 pixels unseen. The maximum is read
    // anew each round, as arriving pictures may make cards taller.
    for (int value = 0; value < bar->maximum() + bar->pageStep(); value += bar->pageStep()) {
        bar->setValue(value);
        if (!Settle(window)) {
            *problem = QStringLiteral("the pictures of the feed did not come");
            return false;
        }
    }
    bar->setValue(0);
    // Grabbing the scroll area's inner widget draws all of it, also what lies outside the visible
    // part.
    if (!Settle(window) || !Save(feed->widget()->grab(), folder, FeedSceneNames().at(0), problem)) {
        return false;
    }

    ActivityItemWidget* card = FeedCard(page, kCommentedActivity);
    card->control_form()->comment_button()->click();
    // The panel is tested for null first because the wait reads its rows. Ten rows are the first
    // page of the activity's 11 comments.
    if (!card->comment_form() ||
        !mwtest::WaitUntil([&]() { return card->comment_form()->comment_rows().size() == 10; }) ||
        !Settle(window)) {
        *problem = QStringLiteral("the comment panel did not fill");
        return false;
    }
    // The card's y within the column serves as the scroll value, which brings its upper edge to
    // the top of the view, as far as the bar's range allows.
    bar->setValue(card->y());
    if (!Settle(window) || !Save(window->grab(), folder, FeedSceneNames().at(1), problem)) {
        return false;
    }
    card->control_form()->comment_button()->click();

    VLActivity post;
    // The id must differ from those in the feed, because FeedCard would otherwise find an existing
    // card and end the wait too early.
    post.id = 60001;
    post.group = kKindsCircle;
    // The demo user's own post, as the server took it.
    post.author = FeedCard(page, kOwnActivity)->activity().author;
    post.timestamp = QDateTime::currentDateTime().toString(Qt::ISODate);
    post.words = QStringLiteral("运动会的照片稍后补上，先把集合时间告诉大家：周五下午两点操场集合。");
    emit SignalForwarder::instance()->PostPreviewActivity(post);
    if (!mwtest::WaitUntil([&]() { return FeedCard(page, post.id) != nullptr; })) {
        *problem = QStringLiteral("the post whose images upload did not come");
        return false;
    }
    // Reports the failed upload by calling the page directly, so no upload has to run and fail.
    // The card must be in the feed by then, hence the wait before it.
    page->OnActivityImageUploadWorkFinished(post, false);
    bar->setValue(0);
    if (page->FailureBanners().isEmpty() || !Settle(window) ||
        !Save(window->grab(), folder, FeedSceneNames().at(2), problem)) {
        return false;
    }
    page->OnCancelPost(post.id);
    return true;
}

}  // namespace circlestest
