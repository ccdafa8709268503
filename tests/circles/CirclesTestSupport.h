#pragma once

#include "FakePlatform.h"
#include "circles/FeedWidgets.h"
#include "model/VLFavo.h"
#include "model/VLFavoGroupDetail.h"

#include <QList>
#include <QString>
#include <QVector>

#include <memory>

class ActivityItemWidget;
class GroupContentForm;
class QPushButton;
class QWidget;

namespace circlestest {

// A local platform with the demo data set, the client's services and the
// demo user logged in. Each test class takes its own: the demo's circles
// change as the tests unfollow, remove and invite.
std::unique_ptr<vltest::FakePlatform> StartDemo();

// The followed entry of a demo circle, as the circle lists hold it; an empty
// entry when the demo user does not follow it. Every followed entry.
VLFavo DemoFavo(int group_id);
QVector<VLFavo> DemoFavos();
// The circle's detail as the platform gives it now.
VLFavoGroupDetail DemoDetail(int group_id);

// Cards and banners standing in for the activity card and the post failure
// banner where a test of the feed's paging wants cards of one known height:
// a card shows the author and the words, `card_height` high, and records the
// activity it shows; a banner is
// a red strip with "重新发送" (retry_button_) and a close button
// (close_button_).
struct StandIns {
    QList<int> shown_activity_ids;
};
FeedWidgets StandInFeedWidgets(StandIns* record, int card_height = 200);

// The one entry of the page's unfollow menu, "取消关注".
QPushButton* UnfollowEntry(GroupContentForm* page);

// The card of that activity in the page's feed; null when it shows none.
ActivityItemWidget* FeedCard(GroupContentForm* page, int activity_id);
// Scrolls the page's feed to its end until every page has come; false when
// that took too long.
bool LoadWholeFeed(GroupContentForm* page);

// Saves a picture of the widget as <build tree>/screenshots/circles/<name>.png.
QString SaveScreenshot(QWidget* widget, const QString& name);
QString ScreenshotFolder();

}  // namespace circlestest
