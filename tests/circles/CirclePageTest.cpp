#include "CirclePageTest.h"

#include "CirclesTestSupport.h"
#include "ScopedSetting.h"
#include "circles/GroupContentForm.h"
#include "common/SignalForwarder.h"
#include "network/NetworkManager.h"
#include "session/CurrentUserInfo.h"
#include "widgets/ContentExceptionWidget.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/download/VLFileDownloadPopupWidget.h"
#include "widgets/download/VLFileDownloader.h"
#include "widgets/list/ListForm.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QNetworkReply>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString kFeedPath = QStringLiteral("/kqactivity-list/");

// The form's feed widgets are given a pointer to cards, so cards is declared first: members are
// destroyed in reverse order and the form goes before the log it writes to.
struct Page {
    circlestest::StandIns cards;
    std::unique_ptr<GroupContentForm> form;
};

// A page of 1200 x 800 whose feed shows stand-in cards of 200 pixels: ten
// cards scroll by 1200 pixels.
std::unique_ptr<Page> OpenPage()
{
    // Built on the heap so that the address of cards stays the same when the page is handed to the
    // test.
    auto page = std::make_unique<Page>();
    page->form = std::make_unique<GroupContentForm>();
    page->form->SetFeedWidgets(circlestest::StandInFeedWidgets(&page->cards));
    page->form->resize(1200, 800);
    page->form->show();
    // Scroll ranges and geometries are compared later, which needs a window that is really shown.
    // Null reports the failure to the caller, because QVERIFY cannot be used in a function that
    // returns a value.
    if (!QTest::qWaitForWindowExposed(page->form.get())) {
        return nullptr;
    }
    return page;
}

// The page numbers requested for one circle, in the order the platform received them. A request
// counts even when its reply failed or is still held, so {1, 1} reads as a first page asked for
// twice and {1, 2, 1} as a reload after the second page was requested.
QList<int> FeedPages(vltest::FakePlatform* platform, int group_id)
{
    QList<int> pages;
    for (const vltest::ReceivedRequest& request : platform->Requests(kFeedPath)) {
        if (request.QueryItem(QStringLiteral("group")).toInt() == group_id) {
            pages.append(request.QueryItem(QStringLiteral("page")).toInt());
        }
    }
    return pages;
}

// Builds a feed reply whose count is the number of ids given. Without a next link the field is
// JSON null, not an empty string, which marks the page as the last one.
QJsonObject ActivityPage(const QList<int>& ids, int group_id, const QString& next = QString())
{
    QJsonArray results;
    for (int id : ids) {
        results.append(QJsonObject{{QStringLiteral("id"), id},
                                   {QStringLiteral("group"), group_id},
                                   {QStringLiteral("words"), QStringLiteral("动态%1").arg(id)}});
    }
    return QJsonObject{{QStringLiteral("count"), ids.size()},
                       {QStringLiteral("next"), next.isEmpty() ? QJsonValue() : QJsonValue(next)},
                       {QStringLiteral("previous"), QJsonValue()},
                       {QStringLiteral("results"), results}};
}

// Builds a circle's detail reply. Organisation 0 leaves an empty object in place of the
// organisation, and the counts are fixed at 3 and 4, the numbers CircleDetailShown() expects on
// the two count buttons.
QJsonObject Detail(int group_id, const QString& name, bool is_member, int owner, int organization,
                   const QString& description)
{
    QJsonObject org;
    if (organization != 0) {
        org = QJsonObject{{QStringLiteral("id"), organization},
                          {QStringLiteral("name_abbr"), QStringLiteral("青禾研究院")}};
    }
    return QJsonObject{{QStringLiteral("id"), group_id},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("description"), description},
                       {QStringLiteral("organization"), org},
                       {QStringLiteral("owner"), QJsonObject{{QStringLiteral("id"), owner}}},
                       {QStringLiteral("activity_count"), 3},
                       {QStringLiteral("member_count"), 4},
                       {QStringLiteral("is_member"), is_member}};
}

// A post as the client knows it while its images upload. Id and circle are what the page matches
// it by when the upload's outcome is reported.
VLActivity Post(int id, int group_id)
{
    VLActivity activity;
    activity.id = id;
    activity.group = group_id;
    activity.words = QStringLiteral("图片上传中的动态%1").arg(id);
    return activity;
}

}  // namespace

void CirclePageTest::initTestCase()
{
    platform_ = circlestest::StartDemo();
    QVERIFY(platform_);
}

// Runs before each test function and again before each data row, so a canned reply, a logged
// request or a recorded message box from one row cannot count in the next.
void CirclePageTest::init()
{
    MessageBoxForm::ResetSeam();
    platform_->ClearReplies();
    platform_->ClearRequests();
}

void CirclePageTest::cleanupTestCase()
{
    platform_.reset();
}

void CirclePageTest::FeedPagesAtNinetyPercent()
{
    const std::unique_ptr<Page> page = OpenPage();
    QVERIFY(page);
    // Attached before the load, so the signal of the first page is counted as well.
    QSignalSpy refreshed(page->form.get(), &GroupContentForm::RefreshActivityListSucceed);
    page->form->LoadFavoContent(circlestest::DemoFavo(301));
    QTRY_COMPARE(page->cards.shown_activity_ids.size(), 10);
    QCOMPARE(refreshed.count(), 1);
    QScrollBar* bar = page->form->activity_list()->verticalScrollBar();
    QTRY_COMPARE(bar->maximum(), 1200);

    bar->setValue(1068);  // 89 %
    // 1068 of 1200 is just short of the threshold: within half a second no second request may go
    // out.
    QVERIFY(!QTest::qWaitFor([&]() { return FeedPages(platform_.get(), 301).size() > 1; }, 500));
    bar->setValue(1080);  // exactly 90 %
    // The threshold is inclusive: 0.9 x 1200 = 1080 already asks for page 2.
    QTRY_COMPARE(FeedPages(platform_.get(), 301), QList<int>({1, 2}));
    // The seven of the last page; its empty "next" ends paging.
    QTRY_COMPARE(page->cards.shown_activity_ids.size(), 17);
    QVERIFY(page->form->paging().no_more_pages());
    // Still 1: the signal reports a feed loaded afresh, not a page added to it.
    QCOMPARE(refreshed.count(), 1);
    // Wait until the new cards are laid out before scrolling to the end. Seventeen cards of 200
    // scroll by about 2600, so the old maximum of 1200 would be only 46 % of the way down and the
    // check below would hold even if paging had not ended.
    QTRY_VERIFY(bar->maximum() > 1200);
    bar->setValue(bar->maximum());
    QVERIFY(!QTest::qWaitFor([&]() { return FeedPages(platform_.get(), 301).size() > 2; }, 500));
    // No card twice.
    const QList<int> ids = page->cards.shown_activity_ids;
    QCOMPARE(QSet<int>(ids.begin(), ids.end()).size(), 17);
}

void CirclePageTest::EmptyAndFailedFeed_data()
{
    QTest::addColumn<QString>("reply");
    QTest::newRow("empty first page") << QStringLiteral("empty");
    QTest::newRow("request fails") << QStringLiteral("error");
    QTest::newRow("reply trickles in past the request's bound") << QStringLiteral("trickle");
}

void CirclePageTest::EmptyAndFailedFeed()
{
    QFETCH(QString, reply);
    // The error and the trickle rows both have to end at the failed placeholder; only a good reply
    // without activities counts as empty.
    const bool fails = reply != QLatin1String("empty");
    // Held by pointer because the short bound has to go before the reload, halfway through the
    // test.
    auto whole_bound =
        std::make_unique<vltest::ScopedSetting>(QStringLiteral("network/request_bound_ms"), 1500);
    if (reply == QLatin1String("error")) {
        platform_->SetJsonReply(QStringLiteral("GET"), kFeedPath, 500, QJsonObject{});
    } else if (reply == QLatin1String("trickle")) {
        // Never idle: a byte every 100 ms of a page that would take a minute.
        platform_->SetTricklingReply(
            QStringLiteral("GET"), kFeedPath,
            QJsonDocument(ActivityPage({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 301)).toJson(), 100);
    } else {
        platform_->SetJsonReply(QStringLiteral("GET"), kFeedPath, 200, ActivityPage({}, 301));
    }
    const std::unique_ptr<Page> page = OpenPage();
    QVERIFY(page);
    auto* empty = page->form->findChild<ContentExceptionWidget*>(QStringLiteral("empty_placeholder_"));
    auto* failed = page->form->findChild<ContentExceptionWidget*>(QStringLiteral("failed_placeholder_"));
    page->form->LoadFavoContent(circlestest::DemoFavo(301));
    ContentExceptionWidget* shown = fails ? failed : empty;
    QTRY_VERIFY_WITH_TIMEOUT(shown->isVisible(), 20000);
    QVERIFY(!(fails ? empty : failed)->isVisible());
    // Over the feed's column, under the notice.
    QCOMPARE(shown->geometry(), QRect(0, 0, 1200 - GroupContentForm::kPanelWidth - 2, 800));
    // The rest is about the reload button of the failed placeholder.
    if (!fails) {
        return;
    }
    auto* reload = failed->findChild<QPushButton*>(QStringLiteral("reload_button_"));
    QCOMPARE(reload->text(), QStringLiteral("点击重新加载"));
    // The retry must run under the usual bound and without the canned reply. The platform then
    // serves its own feed for 301, whose first page has ten activities.
    whole_bound.reset();
    platform_->ClearReplies();
    QTest::mouseClick(reload, Qt::LeftButton);
    QTRY_COMPARE(page->cards.shown_activity_ids.size(), 10);
    QVERIFY(!failed->isVisible());
    // The retry asks for page 1 again; the failed attempt did not move the paging on.
    QCOMPARE(FeedPages(platform_.get(), 301), QList<int>({1, 1}));
}

void CirclePageTest::ReplyForAnotherCircleAddsNothing()
{
    // Circle 302's page answers late, after the user turned to 303.
    platform_->SetHeldReply(QStringLiteral("GET"), kFeedPath, 200, ActivityPage({777}, 302));
    const std::unique_ptr<Page> page = OpenPage();
    QVERIFY(page);
    page->form->LoadFavoContent(circlestest::DemoFavo(302));
    // The held reply is set for the path, not for a circle. Waiting here makes sure that the
    // request for 302 takes it, before the one for 303 goes out on the same path.
    QTRY_COMPARE(FeedPages(platform_.get(), 302).size(), 1);
    page->form->LoadFavoContent(circlestest::DemoFavo(303));
    QTRY_COMPARE(page->cards.shown_activity_ids, QList<int>({9008}));
    // The result is the number of replies let go: 1 shows that the answer for 302 was still
    // outstanding while 303 was already on screen.
    QCOMPARE(platform_->ReleaseHeldReplies(QStringLiteral("GET"), kFeedPath), 1);
    QVERIFY(!QTest::qWaitFor([&]() { return page->cards.shown_activity_ids.contains(777); }, 2500));
    // The late reply must leave the paging state alone too: it stays with 303 and has no request
    // marked as running.
    QVERIFY(!page->form->paging().request_in_flight());
    QCOMPARE(page->form->paging().group_id(), 303);
}

void CirclePageTest::SameCircleReloadDuringSecondPage()
{
    const std::unique_ptr<Page> page = OpenPage();
    QVERIFY(page);
    page->form->LoadFavoContent(circlestest::DemoFavo(301));
    // The first page has to be in before the hold is set, or the hold would catch page 1 instead
    // of page 2.
    QTRY_COMPARE(page->cards.shown_activity_ids.size(), 10);
    // The second page answers late; the feed is reloaded meanwhile.
    platform_->SetHeldReply(QStringLiteral("GET"), kFeedPath, 200, ActivityPage({888}, 301));
    QScrollBar* bar = page->form->activity_list()->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    QTRY_COMPARE(FeedPages(platform_.get(), 301), QList<int>({1, 2}));
    // Emptied so that the ten ids awaited below can only come from the reload.
    page->cards.shown_activity_ids.clear();
    // Two refreshes in a row must make one request. The second call comes while the first one's
    // request is still running, and the page list {1, 2, 1} further down shows a single new page
    // 1.
    page->form->RefreshActivityList();
    page->form->RefreshActivityList();
    // Page 1 once, then the late page 2 is dropped: no skipped first page.
    QTRY_COMPARE(page->cards.shown_activity_ids.size(), 10);
    QCOMPARE(platform_->ReleaseHeldReplies(QStringLiteral("GET"), kFeedPath), 1);
    QVERIFY(!QTest::qWaitFor([&]() { return page->cards.shown_activity_ids.contains(888); }, 2500));
    QCOMPARE(FeedPages(platform_.get(), 301), QList<int>({1, 2, 1}));
    QCOMPARE(page->cards.shown_activity_ids.size(), 10);
}

// An organisation of 0 stands for a circle without one. The wraps column says whether the name is
// wider than the label's limit of 180 pixels, and the two last columns hold the texts the page
// must show, including its substitutes for a missing organisation or introduction.
void CirclePageTest::CircleDetailShown_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("organization");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("wraps");
    QTest::addColumn<QString>("organization_text");
    QTest::addColumn<QString>("introduction_text");
    QTest::newRow("short name, organisation") << "教研" << 201 << "资料共享" << false << "青禾研究院"
                                              << "资料共享";
    QTest::newRow("long name, no organisation, no introduction")
        << "课题研究：核心素养导向的单元教学设计" << 0 << "" << true << "非机构圈"
        << "暂无简介";
    QTest::newRow("markup stays text") << "<b>圈</b>" << 0 << "<i>x</i>" << false << "非机构圈"
                                       << "<i>x</i>";
}

void CirclePageTest::CircleDetailShown()
{
    QFETCH(QString, name);
    QFETCH(int, organization);
    QFETCH(QString, description);
    QFETCH(bool, wraps);
    QFETCH(QString, organization_text);
    QFETCH(QString, introduction_text);
    platform_->SetJsonReply(QStringLiteral("GET"), QStringLiteral("/kqgroup/301/"), 200,
                            Detail(301, name, true, 1001, organization, description));
    const std::unique_ptr<Page> page = OpenPage();
    QVERIFY(page);
    QSignalSpy updated(page->form.get(), &GroupContentForm::CurrentGroupInfoUpdated);
    page->form->LoadFavoContent(circlestest::DemoFavo(301));
    // The labels below are read without another wait: they must be filled by the time this signal
    // has been seen.
    QTRY_COMPARE(updated.count(), 1);
    QCOMPARE(updated.at(0).at(0).value<VLFavo>().entity.name, name);
    auto* name_label = page->form->findChild<QLabel*>(QStringLiteral("name_label_"));
    QCOMPARE(name_label->text(), name);
    // QLabel detects rich text by default, so a circle named "<b>圈</b>" would otherwise appear as
    // a bold 圈 without its tags.
    QCOMPARE(name_label->textFormat(), Qt::PlainText);
    // The expected width is measured with the label's own font, plus 2 pixels. A name that needs
    // more than 180 gets a label of exactly 180 and wraps.
    const int text_width = QFontMetrics(name_label->font()).horizontalAdvance(name) + 2;
    QCOMPARE(name_label->width(), wraps ? 180 : text_width);
    // Checks the data row itself: with the fonts of this machine the name must really fall on the
    // side of 180 that the row claims.
    QCOMPARE(text_width > 180, wraps);
    QCOMPARE(page->form->findChild<QLabel*>(QStringLiteral("organization_label_"))->text(),
             organization_text);
    QCOMPARE(page->form->findChild<QLabel*>(QStringLiteral("introduction_label_"))->text(),
             introduction_text);
    QCOMPARE(page->form->findChild<QPushButton*>(QStringLiteral("activity_count_button_"))->text(),
             QStringLiteral("3"));
    QCOMPARE(page->form->findChild<QPushButton*>(QStringLiteral("member_count_button_"))->text(),
             QStringLiteral("4"));
}

// The wording depends on who owns the circle: the signed-in user is told of having deleted it,
// another member of having unfollowed it.
void CirclePageTest::NoLongerMember_data()
{
    QTest::addColumn<bool>("owner");
    QTest::addColumn<QString>("toast");
    QTest::newRow("left elsewhere") << false << QStringLiteral("您已取消关注 高一年级组");
    QTest::newRow("deleted by the owner") << true << QStringLiteral("高一年级组 已被您删除");
}

void CirclePageTest::NoLongerMember()
{
    QFETCH(bool, owner);
    QFETCH(QString, toast);
    // The circle is still among the user's entries, but its detail says is_member false. Owner
    // 1001 is the signed-in user, 1003 somebody else.
    platform_->SetJsonReply(
        QStringLiteral("GET"), QStringLiteral("/kqgroup/302/"), 200,
        Detail(302, QStringLiteral("高一年级组"), false, owner ? 1001 : 1003, 201, QString()));
    const std::unique_ptr<Page> page = OpenPage();
    QVERIFY(page);
    QSignalSpy quit(SignalForwarder::instance(), &SignalForwarder::QuitGroupSuccess);
    QSignalSpy updated(page->form.get(), &GroupContentForm::CurrentGroupInfoUpdated);
    const VLFavo favo = circlestest::DemoFavo(302);
    page->form->LoadFavoContent(favo);
    QTRY_COMPARE(quit.count(), 1);
    // The signal carries the id of the followed entry, not the circle's id 302.
    QCOMPARE(quit.at(0).at(0).toInt(), favo.id);
    QCOMPARE(MessageBoxForm::ShownBoxes().size(), 1);
    QCOMPARE(MessageBoxForm::ShownBoxes().at(0).type, 1);
    QCOMPARE(MessageBoxForm::ShownBoxes().at(0).text, toast);
    // A circle the user has left must not be announced as updated as well.
    QCOMPARE(updated.count(), 0);
}

void CirclePageTest::UnfollowOwnCircleSendsNothing()
{
    const std::unique_ptr<Page> page = OpenPage();
    QVERIFY(page);
    const VLFavo favo = circlestest::DemoFavo(301);
    // The precondition of the whole test: the refusal is only due when the signed-in user owns the
    // circle.
    QCOMPARE(favo.entity.owner, GetCurrentUserInfo().id);
    page->form->LoadFavoContent(favo);
    QPushButton* unfollow = circlestest::UnfollowEntry(page->form.get());
    QVERIFY(unfollow);
    QCOMPARE(unfollow->text(), QStringLiteral("取消关注"));
    unfollow->click();
    QCOMPARE(MessageBoxForm::ShownBoxes().size(), 1);
    QCOMPARE(MessageBoxForm::ShownBoxes().at(0).text, QStringLiteral("不能取消关注自己创建的圈！"));
    // The message alone is not enough: half a second must pass without a request for the entry.
    QVERIFY(!QTest::qWaitFor(
        [&]() { return !platform_->Requests(QStringLiteral("/kqmyfavo/8301/")).isEmpty(); }, 500));
    // The platform refuses it too.
    QNetworkReply* reply = NetworkManager::instance()->QuitGroup(favo.id);
    // The reply finishes from the event loop, so a spy attached right after sending still sees the
    // signal.
    QSignalSpy finished(reply, &QNetworkReply::finished);
    QVERIFY(finished.wait(10000));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 403);
    reply->deleteLater();
}

void CirclePageTest::Unfollow_data()
{
    QTest::addColumn<bool>("confirm");
    // A status of 0 means that no reply is canned and the platform carries out the request itself.
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("quits");
    QTest::newRow("declined") << false << 0 << false;
    QTest::newRow("refused by the server") << true << 403 << false;
    // This row comes last because it really takes circle 312 off the platform. init() only clears
    // replies and the request log, so a later row would stop at the check for a nonzero id.
    QTest::newRow("unfollowed") << true << 0 << true;
}

void CirclePageTest::Unfollow()
{
    QFETCH(bool, confirm);
    QFETCH(int, status);
    QFETCH(bool, quits);
    const VLFavo favo = circlestest::DemoFavo(312);
    // An id of 0 means that the platform lists no entry for the circle.
    QVERIFY(favo.id != 0);
    const QString path = QStringLiteral("/kqmyfavo/%1/").arg(favo.id);
    if (status != 0) {
        platform_->SetJsonReply(QStringLiteral("DELETE"), path, status, QJsonObject{});
    }
    const std::unique_ptr<Page> page = OpenPage();
    QVERIFY(page);
    page->form->LoadFavoContent(favo);
    QSignalSpy quit(SignalForwarder::instance(), &SignalForwarder::QuitGroupSuccess);
    // Set before the click, because the question is asked and answered inside it.
    MessageBoxForm::SetNextAnswer(confirm ? 1 : 0);
    circlestest::UnfollowEntry(page->form.get())->click();
    QCOMPARE(MessageBoxForm::ShownBoxes().at(0).text, QStringLiteral("取消关注？(成功后你将退出该圈)"));
    if (!confirm) {
        QVERIFY(!QTest::qWaitFor([&]() { return !platform_->Requests(path).isEmpty(); }, 500));
        return;
    }
    // The request must have reached the platform before the page turns to 303, so that the
    // unfollow belongs to 312 while another circle is shown.
    QTRY_COMPARE(platform_->Requests(path).size(), 1);
    QCOMPARE(platform_->Requests(path).at(0).method, QStringLiteral("DELETE"));
    // A reply that names the entry it unfollowed, even with another circle on screen.
    page->form->LoadFavoContent(circlestest::DemoFavo(303));
    if (quits) {
        QTRY_COMPARE(quit.count(), 1);
        QCOMPARE(quit.at(0).at(0).toInt(), favo.id);
        // The platform no longer lists the entry, so the unfollow was carried out and not merely
        // announced.
        QVERIFY(circlestest::DemoFavo(312).id == 0);
    } else {
        // The first box is the question, the second the failure notice.
        QTRY_COMPARE(MessageBoxForm::ShownBoxes().size(), 2);
        QCOMPARE(MessageBoxForm::ShownBoxes().at(1).text, QStringLiteral("取消关注失败，请检查网络后重试！"));
        QCOMPARE(quit.count(), 0);
    }
}

void CirclePageTest::UnfollowMenuStaysOnScreen()
{
    const std::unique_ptr<Page> page = OpenPage();
    QVERIFY(page);
    // The page's right edge at the screen's, as in the maximised window: the
    // menu drops below its button and is moved left to stay whole on screen.
    const QRect screen = page->form->screen()->availableGeometry();
    // QRect::right() is left + width - 1, hence the + 1. On a screen 1920 wide starting at 0,
    // right() is 1919 and a frame of 1200 moves to 720, covering 720 to 1919.
    page->form->move(screen.right() - page->form->frameGeometry().width() + 1, screen.top());
    auto* button = page->form->findChild<QPushButton*>(QStringLiteral("quit_group_button_"));
    // Waits for the move to take effect and makes sure the button ends within 180 pixels of the
    // edge; with more room the menu would have no need to shift.
    QTRY_VERIFY(button->mapToGlobal(QPoint(button->width(), 0)).x() > screen.right() - 180);
    QMenu* menu = button->menu();
    const QPoint below = button->mapToGlobal(QPoint(0, button->height()));
    menu->popup(below);
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QVERIFY2(screen.contains(menu->geometry()), "the menu spills off the screen");
    // Only a sideways shift is allowed: the menu still starts right below the button.
    QCOMPARE(menu->y(), below.y());
    menu->hide();
}

void CirclePageTest::PostFailuresKeepTheirBanners()
{
    const std::unique_ptr<Page> page = OpenPage();
    QVERIFY(page);
    page->form->LoadFavoContent(circlestest::DemoFavo(301));
    QTRY_COMPARE(page->cards.shown_activity_ids.size(), 10);
    auto* counter = page->form->findChild<QPushButton*>(QStringLiteral("activity_count_button_"));
    // The base for the count checked later: 17 activities on the platform, plus two posts still
    // uploading, makes 19.
    QTRY_COMPARE(counter->text(), QStringLiteral("17"));

    // Two posts whose images upload lead the feed, newest first, each once.
    page->cards.shown_activity_ids.clear();
    // A new post shows the whole feed again, which is why the log is emptied before each one: ten
    // cards and one post make 11, then ten and two make 12.
    emit SignalForwarder::instance()->PostPreviewActivity(Post(50001, 301));
    QTRY_COMPARE(page->cards.shown_activity_ids.size(), 11);
    page->cards.shown_activity_ids.clear();
    emit SignalForwarder::instance()->PostPreviewActivity(Post(50002, 301));
    QTRY_COMPARE(page->cards.shown_activity_ids.size(), 12);
    QCOMPARE(page->cards.shown_activity_ids.mid(0, 2), QList<int>({50002, 50001}));
    QTRY_COMPARE(counter->text(), QStringLiteral("19"));
    QScrollBar* bar = page->form->activity_list()->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    // The log is not emptied this time: the 12 shown so far plus the seven of the second page. The
    // posts lead the feed once and are not put in again with a later page.
    QTRY_COMPARE(page->cards.shown_activity_ids.size(), 19);
    QCOMPARE(page->cards.shown_activity_ids.count(50001), 1);

    // Both fail: two banners, one under the other, each with its own retry.
    page->form->OnActivityImageUploadWorkFinished(Post(50001, 301), false);
    page->form->OnActivityImageUploadWorkFinished(Post(50002, 301), false);
    QList<QWidget*> banners = page->form->FailureBanners();
    QCOMPARE(banners.size(), 2);
    QCOMPARE(banners.at(0)->geometry(), QRect(0, 0, 1200 - GroupContentForm::kPanelWidth - 4, 48));
    // Banners are 48 high and stack in the order of the failures, so the second starts at y = 48.
    QCOMPARE(banners.at(1)->geometry(), QRect(0, 48, 1200 - GroupContentForm::kPanelWidth - 4, 48));
    QVERIFY(banners.at(0)->isVisible() && banners.at(1)->isVisible());
    // Kept to prove that retrying the first post removes only that post's banner and that this
    // very widget moves up to the top.
    QWidget* second = banners.at(1);
    QTest::mouseClick(banners.at(0)->findChild<QPushButton*>(QStringLiteral("retry_button_")),
                      Qt::LeftButton);
    banners = page->form->FailureBanners();
    QCOMPARE(banners, QList<QWidget*>({second}));
    QCOMPARE(second->y(), 0);
    // The same post failing again does not stack a second banner for it.
    page->form->OnActivityImageUploadWorkFinished(Post(50002, 301), false);
    QCOMPARE(page->form->FailureBanners().size(), 1);
    QTest::mouseClick(second->findChild<QPushButton*>(QStringLiteral("close_button_")), Qt::LeftButton);
    QVERIFY(page->form->FailureBanners().isEmpty());

    // The first post published; a failure of another circle's post shows nothing.
    page->form->OnActivityImageUploadWorkFinished(Post(50001, 301), true);
    emit SignalForwarder::instance()->PostPreviewActivity(Post(50003, 302));
    page->form->LoadFavoContent(circlestest::DemoFavo(301));
    page->form->OnActivityImageUploadWorkFinished(Post(50003, 302), false);
    QVERIFY(page->form->FailureBanners().isEmpty());
    // Ten is the platform's own first page: neither the published post nor the one whose banner
    // was closed leads the feed any more.
    page->cards.shown_activity_ids.clear();
    page->form->RefreshActivityList();
    QTRY_COMPARE(page->cards.shown_activity_ids.size(), 10);
    QVERIFY(!page->cards.shown_activity_ids.contains(50001));
    QVERIFY(!page->cards.shown_activity_ids.contains(50002));
}

void CirclePageTest::DownloadsShareOneBar()
{
    const std::unique_ptr<Page> page = OpenPage();
    QVERIFY(page);
    QSignalSpy tips(SignalForwarder::instance(), &SignalForwarder::ShowFileOpenTipForm);
    VLFile file;
    file.name = QStringLiteral("课程安排.txt");
    file.size = 120;
    // Emitted by hand on the shared downloader, so the bar is tested without a download.
    emit VLFileDownloader::instance()->DownloadSuccess(file, QStringLiteral("/tmp/课程安排.txt"));
    file.name = QStringLiteral("教研报告.pdf");
    emit VLFileDownloader::instance()->DownloadSuccess(file, QStringLiteral("/tmp/教研报告.pdf"));
    const QList<VLFileDownloadPopupWidget*> bars = page->form->findChildren<VLFileDownloadPopupWidget*>();
    QCOMPARE(bars.size(), 1);
    QCOMPARE(bars.at(0)->file_info_widgets().size(), 2);
    // The bar is 63 high and sits at the bottom of the feed's column: y = 800 - 63 = 737.
    QCOMPARE(bars.at(0)->geometry(), QRect(0, 800 - 63, 1200 - GroupContentForm::kPanelWidth - 4, 63));
    QCOMPARE(tips.count(), 2);
    // Closed, the next download opens a new bar.
    bars.at(0)->close();
    // The closed bar is deleted, possibly only once the event loop runs, so its disappearance is
    // awaited. The pointers in bars are stale from here on and the children are looked up anew.
    QTRY_VERIFY(page->form->findChildren<VLFileDownloadPopupWidget*>().isEmpty());
    emit VLFileDownloader::instance()->DownloadSuccess(file, QStringLiteral("/tmp/教研报告.pdf"));
    QCOMPARE(page->form->findChildren<VLFileDownloadPopupWidget*>().size(), 1);
}
