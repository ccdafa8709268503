/*
 * Checks the activity feed of a GroupContentForm against a demo platform that is started once and
 * shared by all the tests. Each test opens a page of its own through OpenPage, waits for the cards
 * to arrive, then compares geometry, buttons or the requests the platform recorded. The expected
 * numbers, such as ten cards after opening, rest on the demo data, so a change there can break
 * tests here. Waiting checks are used wherever a reply or a later layout pass decides the result,
 * plain ones where the effect must be there at once.
 */
#include "CircleFeedCardsTest.h"

#include "CirclesTestSupport.h"
#include "activities/ActivityCommentForm.h"
#include "activities/ActivityControlForm.h"
#include "activities/ActivityItemWidget.h"
#include "activities/PostActivityFailureWidget.h"
#include "circles/GroupContentForm.h"
#include "common/SignalForwarder.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/list/ListForm.h"

#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QTest>

namespace {

constexpr int kKindsCircle = 302;  // activities of every kind; the demo user is a member
constexpr int kOwnCircle = 301;    // the demo user owns it
constexpr int kDemoUser = 1001;

// The page as the main window makes it, with the client's cards.
std::unique_ptr<GroupContentForm> OpenPage(int group_id)
{
    auto page = std::make_unique<GroupContentForm>();
    page->resize(1520, 1000);
    page->show();
    // QVERIFY returns without a value and so can't be used here; a null page reports the failure,
    // and callers must check it first.
    if (!QTest::qWaitForWindowExposed(page.get())) {
        return nullptr;
    }
    page->LoadFavoContent(circlestest::DemoFavo(group_id));
    return page;
}

// In feed order, one entry per row. A row that isn't an ActivityItemWidget stays in the list as
// nullptr instead of being skipped.
QList<ActivityItemWidget*> Cards(GroupContentForm* page)
{
    QList<ActivityItemWidget*> cards;
    for (ListFormItemWidget* row : page->activity_list()->item_widget_list_) {
        cards.append(qobject_cast<ActivityItemWidget*>(row));
    }
    return cards;
}

// Widths must match exactly, while gaps between cards are allowed and overlaps are not: after a
// card at y 0 with height 120, the next may start at 120 or 130 but not at 119. An empty list
// passes.
bool Stacked(const QList<ActivityItemWidget*>& cards, int width)
{
    for (int i = 0; i < cards.size(); ++i) {
        if (cards.at(i)->width() != width ||
            (i > 0 && cards.at(i)->y() < cards.at(i - 1)->y() + cards.at(i - 1)->height())) {
            return false;
        }
    }
    return true;
}

}  // namespace

void CircleFeedCardsTest::initTestCase()
{
    platform_ = circlestest::StartDemo();
    QVERIFY(platform_);
}

void CircleFeedCardsTest::init()
{
    MessageBoxForm::ResetSeam();
    platform_->ClearReplies();
    // Tests compare exact request counts, so those of an earlier test must not be left over.
    platform_->ClearRequests();
}

void CircleFeedCardsTest::cleanupTestCase()
{
    platform_.reset();
}

void CircleFeedCardsTest::CardsOfEveryKindStackUp()
{
    const std::unique_ptr<GroupContentForm> page = OpenPage(kKindsCircle);
    QVERIFY(page);
    QTRY_VERIFY(page->activity_list()->item_widget_list_.size() >= 10);
    QVERIFY(circlestest::LoadWholeFeed(page.get()));

    const QList<ActivityItemWidget*> cards = Cards(page.get());
    QVERIFY(!cards.contains(nullptr));
    // Each card as wide as the feed, and the next one right beneath it,
    // once the list has laid out the last page.
    QTRY_VERIFY(Stacked(cards, page->activity_list()->viewport()->width()));
    QSet<int> types;
    int shared = 0;
    for (const ActivityItemWidget* card : cards) {
        types.insert(card->activity().type);
        shared += card->activity().words.contains(QStringLiteral(" // ")) ? 1 : 0;
    }
    // Walks the enumerators as consecutive integers, so a kind added between these two also needs
    // an activity in the demo circle.
    for (int type = VLActivity::kDefault; type <= VLActivity::kInnerLink; ++type) {
        QVERIFY2(types.contains(type), qPrintable(QStringLiteral("no card of type %1").arg(type)));
    }
    QCOMPARE(shared, 3);
}

void CircleFeedCardsTest::MenuFollowsTheRole_data()
{
    QTest::addColumn<int>("group_id");
    QTest::addColumn<bool>("owner");
    QTest::newRow("member: own activities only") << kKindsCircle << false;
    QTest::newRow("owner: every activity") << kOwnCircle << true;
}

void CircleFeedCardsTest::MenuFollowsTheRole()
{
    QFETCH(int, group_id);
    QFETCH(bool, owner);
    const std::unique_ptr<GroupContentForm> page = OpenPage(group_id);
    QVERIFY(page);
    QTRY_COMPARE(page->activity_list()->item_widget_list_.size(), 10);
    QCOMPARE(page->role(), owner ? 1 : 3);
    int others = 0;
    for (ActivityItemWidget* card : Cards(page.get())) {
        const bool own = card->activity().author.id == kDemoUser;
        others += own ? 0 : 1;
        // For a member, another author's card gives false || false and must have no button; for
        // the owner the same card gives true.
        QCOMPARE(card->drop_down_button() != nullptr, own || owner);
    }
    // Without a card by someone else, both rows would pass without showing any difference between
    // the roles.
    QVERIFY(others > 0);
}

void CircleFeedCardsTest::DeletedCardLeavesTheFeed()
{
    const std::unique_ptr<GroupContentForm> page = OpenPage(kOwnCircle);
    QVERIFY(page);
    QTRY_COMPARE(page->activity_list()->item_widget_list_.size(), 10);
    auto* counter = page->findChild<QPushButton*>(QStringLiteral("activity_count_button_"));
    // Text that isn't a number yet converts to 0, so the count is read only once it is positive.
    QTRY_VERIFY(counter->text().toInt() > 0);
    const int count = counter->text().toInt();
    ActivityItemWidget* card = nullptr;
    for (ActivityItemWidget* candidate : Cards(page.get())) {
        // Another author's card shows that the owner may delete more than their own activities.
        if (candidate->activity().author.id != kDemoUser) {
            card = candidate;
            break;
        }
    }
    QVERIFY(card);
    // Kept by value, because the card must not be used once it has left the feed.
    const int deleted = card->activity().id;

    MessageBoxForm::SetNextAnswer(1);
    card->OnDeleteActivityActionTriggered();
    QTRY_VERIFY(!circlestest::FeedCard(page.get(), deleted));
    QCOMPARE(page->activity_list()->item_widget_list_.size(), 9);
    QCOMPARE(counter->text().toInt(), count - 1);
    QCOMPARE(platform_->Requests(QStringLiteral("/kqactivity-list/%1/").arg(deleted)).size(), 1);
}

void CircleFeedCardsTest::CommentPanelKeepsTheFeedInPlace()
{
    const std::unique_ptr<GroupContentForm> page = OpenPage(kKindsCircle);
    QVERIFY(page);
    QTRY_VERIFY(circlestest::FeedCard(page.get(), 9101) && circlestest::FeedCard(page.get(), 9102));
    QScrollBar* bar = page->activity_list()->verticalScrollBar();
    // The bar needs enough range to scroll to the card; setValue clamps to the maximum, which is
    // why the value is read back below.
    QTRY_VERIFY(bar->maximum() > 600);
    // A card without comments at the top of the feed.
    ActivityItemWidget* card = circlestest::FeedCard(page.get(), 9102);
    // Gives nullptr when the card is the last one, which the next check catches.
    ActivityItemWidget* below = Cards(page.get()).value(Cards(page.get()).indexOf(card) + 1);
    QVERIFY(below);
    bar->setValue(card->y());
    const int scrolled = bar->value();
    const int closed_height = card->height();
    const int below_y = below->y();

    QTest::mouseClick(card->control_form()->comment_button(), Qt::LeftButton);
    QVERIFY(card->comment_form());
    // The panel asks for its first page of comments.
    QTRY_COMPARE(platform_->Requests(QStringLiteral("/kqactivity-comment/")).size(), 1);
    QTRY_VERIFY(card->height() > closed_height);
    const int grown = card->height() - closed_height;
    // The card below moves by exactly the growth: if the panel adds 300 and the card was at y 500,
    // it must end at 800, while the scroll value stays the same.
    QTRY_COMPARE(below->y(), below_y + grown);
    QTRY_COMPARE(bar->value(), scrolled);

    QTest::mouseClick(card->control_form()->comment_button(), Qt::LeftButton);
    QVERIFY(!card->comment_form());
    // The panel and its height must be gone right after the click; only the card below and the
    // scroll bar may settle later.
    QCOMPARE(card->height(), closed_height);
    QTRY_COMPARE(below->y(), below_y);
    QTRY_COMPARE(bar->value(), scrolled);
}

void CircleFeedCardsTest::FailedPostShowsTheBanner()
{
    const std::unique_ptr<GroupContentForm> page = OpenPage(kOwnCircle);
    QVERIFY(page);
    QTRY_COMPARE(page->activity_list()->item_widget_list_.size(), 10);
    VLActivity post;
    post.id = 60001;
    post.group = kOwnCircle;
    post.author.id = kDemoUser;
    post.words = QStringLiteral("图片上传中的动态");
    emit SignalForwarder::instance()->PostPreviewActivity(post);
    QTRY_VERIFY(circlestest::FeedCard(page.get(), 60001));
    QCOMPARE(Cards(page.get()).first()->activity().id, 60001);

    for (const char* choice : {"retry_button_", "close_button_"}) {
        // Called directly with false, so no real upload has to fail. The second round also shows
        // that the first button's click left no banner behind.
        page->OnActivityImageUploadWorkFinished(post, false);
        QCOMPARE(page->FailureBanners().size(), 1);
        auto* banner = qobject_cast<PostActivityFailureWidget*>(page->FailureBanners().first());
        QVERIFY(banner);
        QVERIFY(banner->isVisible());
        // 1520 is the page width set in OpenPage, so the two must change together.
        QCOMPARE(banner->geometry(), QRect(0, 0, 1520 - GroupContentForm::kPanelWidth - 4, 48));
        QTest::mouseClick(banner->findChild<QPushButton*>(QLatin1String(choice)), Qt::LeftButton);
        QVERIFY(page->FailureBanners().isEmpty());
    }
}
