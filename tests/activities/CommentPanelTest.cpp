/*
 * Opens the comment panel of an activity card against the fake platform and checks paging,
 * posting, mentions, replies, deleting, drafts and the row layout. OpenCard shows the card, clicks
 * its comment button and waits for page 1; a test checks ready before it touches the panel. The
 * platform records requests, which CommentRequests() picks by method, so tests clear the record
 * just before the action they measure. Mention questions go out through SignalForwarder,
 * PickerStandIn answers them, and MainFormStressForm brings the answer back to the widget that
 * asked.
 */
#include "CommentPanelTest.h"

#include "ActivitiesTestSupport.h"
#include "activities/ActivityCommentForm.h"
#include "activities/ActivityCommentItemWidget.h"
#include "activities/ActivityControlForm.h"
#include "activities/ActivityItemWidget.h"
#include "activities/ActivityTextLabel.h"
#include "activities/CommentInputWidget.h"
#include "activities/CommentPageSequence.h"
#include "common/SignalForwarder.h"
#include "mainwindow/MainFormStressForm.h"
#include "widgets/MessageBoxForm.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

using activitytest::FeedWindow;

namespace {

// Listing and posting use this path as it is; deleting appends the comment's id and a slash.
const QString kCommentPath = QStringLiteral("/kqactivity-comment/");

// The page bar as read left to right: previous, pages, next; "!" marks a
// button that cannot be clicked; hidden buttons are left out.
QString PageBarText(const ActivityCommentForm* panel)
{
    // With 11 comments on page 1 the result reads: previous with a mark, 1 with a mark, 2, next.
    // The page shown and the gap cannot be clicked, so both carry the mark. When all buttons are
    // hidden the result is empty.
    QStringList parts;
    auto add = [&parts](const QPushButton* button) {
        // isHidden() looks at the button's own state, so the result does not depend on whether the
        // window around it is on screen.
        if (!button->isHidden())
            parts << button->text() + (button->isEnabled() ? QString() : QStringLiteral("!"));
    };
    add(panel->previous_page_button());
    for (const QPushButton* button : panel->page_buttons())
        add(button);
    add(panel->next_page_button());
    return parts.join(QLatin1Char(' '));
}

// Finds a button by its text, so a gap never matches. The result is null for a page the bar does
// not currently offer, which callers must expect after moving to another page.
QPushButton* PageButton(const ActivityCommentForm* panel, int page)
{
    for (QPushButton* button : panel->page_buttons()) {
        if (button->text() == QString::number(page))
            return button;
    }
    return nullptr;
}

// Keeps the order of arrival, so last() is the newest request of that method since the record was
// cleared.
QList<vltest::ReceivedRequest> CommentRequests(const QString& method)
{
    QList<vltest::ReceivedRequest> found;
    for (const vltest::ReceivedRequest& request : activitytest::Prepare()->Requests(kCommentPath)) {
        if (request.method == method)
            found.append(request);
    }
    return found;
}

// Returns an empty object when nothing was posted; reading a field from it then gives 0, false or
// an empty text.
QJsonObject LastPostedComment()
{
    const QList<vltest::ReceivedRequest> posts = CommentRequests(QStringLiteral("POST"));
    return posts.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(posts.last().body).object();
}

// A card of the platform's activity with its comment panel open on page 1.
struct OpenCard {
    explicit OpenCard(int activity_id)
    {
        card = feed.Add(activitytest::FetchActivity(activity_id));
        QTest::mouseClick(card->control_form()->comment_button(), Qt::LeftButton);
        panel = card->comment_form();
        // The result of this wait is not used, because ready is decided by the rows below.
        if (panel)
            activitytest::WaitForReplies(panel);
        // With no comments the loop has nothing to reject, so an empty list counts as ready. The
        // result is false when no panel opened or when the rows stay hidden until the wait runs
        // out.
        ready = panel && QTest::qWaitFor([this] {
                    for (const ActivityCommentItemWidget* row : panel->comment_rows()) {
                        if (!row->isVisible())
                            return false;
                    }
                    return true;
                });
    }
    FeedWindow feed{1400};
    ActivityItemWidget* card = nullptr;
    // Null when the click opened no panel. It is not updated later, so a test that closes and
    // reopens the panel must ask the card again.
    ActivityCommentForm* panel = nullptr;
    bool ready = false;  // the first page shown
};

// Stands in for the member picker, which comes with the composer: answers
// the next question with the members it was given through the hub, as the
// picker does; the overlay host hands the answer to the form that asked.
class PickerStandIn : public QObject {
public:
    PickerStandIn(QList<VLAtMemberInfo> members, bool at_all) : members_(std::move(members)), at_all_(at_all)
    {
        connect(SignalForwarder::instance(), &SignalForwarder::SelectAtMember, this,
                [this](QWidget* asking, int group, QVector<int>, bool) {
                    // Records who asked and for which circle during the signal itself, so a test
                    // can check both right after its click.
                    asked_by = asking;
                    asked_group = group;
                    QList<int> ids;
                    for (const VLAtMemberInfo& member : qAsConst(members_))
                        ids << member.member;
                    // Answers from the event loop and not inside the signal, so the click that
                    // asked has returned first. The timer is bound to this object and is dropped
                    // if the object is destroyed before it fires.
                    QTimer::singleShot(0, this, [this, asking, ids] {
                        emit SignalForwarder::instance()->ConfirmSelectAtMemberIdList(asking, members_, ids,
                                                                                      at_all_);
                    });
                });
    }
    QWidget* asked_by = nullptr;
    int asked_group = 0;

private:
    QList<VLAtMemberInfo> members_;
    bool at_all_;
};

// Fills only what the mention tests use: the id goes into the request and the alias onto the
// button.
VLAtMemberInfo Member(int id, const QString& alias)
{
    VLAtMemberInfo member;
    member.member = id;
    member.alias = alias;
    return member;
}

}  // namespace

void CommentPanelTest::initTestCase()
{
    QVERIFY(activitytest::Prepare());
    // Registers the list type at run time, which Qt needs to pass it as a signal argument through
    // a queued connection.
    qRegisterMetaType<QList<VLAtMemberInfo>>();
}

void CommentPanelTest::init()
{
    activitytest::Prepare()->ClearReplies();
    activitytest::Prepare()->ClearRequests();
    MessageBoxForm::ResetSeam();
}

// Lists the expected page row by page count and current page. Fewer than two pages give no row,
// and up to five are shown in full. From six on a gap appears, for example 1 2 3 4, gap, 9 10 on
// page 3 of 10.
void CommentPanelTest::PageSequence_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("sequence");
    QTest::newRow("none") << 0 << 1 << QString();
    QTest::newRow("one page") << 1 << 1 << QString();
    QTest::newRow("two pages") << 2 << 1 << QStringLiteral("1 2");
    QTest::newRow("five pages") << 5 << 3 << QStringLiteral("1 2 3 4 5");
    QTest::newRow("6 on 1") << 6 << 1 << QStringLiteral("1 2 3 … 4 5 6");
    QTest::newRow("6 on 2") << 6 << 2 << QStringLiteral("1 2 3 … 4 5 6");
    // With six pages the gap stands even between neighbouring numbers: here 4 and 5 lie on either
    // side of it and no page is left out.
    QTest::newRow("6 on 3") << 6 << 3 << QStringLiteral("1 2 3 4 … 5 6");
    QTest::newRow("6 on 4") << 6 << 4 << QStringLiteral("1 2 … 3 4 5 6");
    QTest::newRow("6 on 5") << 6 << 5 << QStringLiteral("1 2 3 … 4 5 6");
    QTest::newRow("6 on 6") << 6 << 6 << QStringLiteral("1 2 3 … 4 5 6");
    QTest::newRow("10 on 3") << 10 << 3 << QStringLiteral("1 2 3 4 … 9 10");
    // Away from both ends there are two gaps, and the current page keeps one neighbour on each
    // side: 3 4 5 around page 4.
    QTest::newRow("10 on 4") << 10 << 4 << QStringLiteral("1 … 3 4 5 … 10");
    QTest::newRow("10 on 5") << 10 << 5 << QStringLiteral("1 … 4 5 6 … 10");
    QTest::newRow("10 on 8") << 10 << 8 << QStringLiteral("1 2 … 7 8 9 10");
    QTest::newRow("10 on 9") << 10 << 9 << QStringLiteral("1 2 3 … 8 9 10");
}

void CommentPanelTest::PageSequence()
{
    QFETCH(int, pages);
    QFETCH(int, current);
    QFETCH(QString, sequence);
    QStringList texts;
    // The sequence uses 0 for a gap, which is no valid page number. It is written as one ellipsis
    // character here, whereas the buttons of the panel carry three dots.
    for (const int page : CommentPageSequence(pages, current))
        texts << (page == 0 ? QStringLiteral("…") : QString::number(page));
    QCOMPARE(texts.join(QLatin1Char(' ')), sequence);
}

// The rows rest on ten comments to a page: 11 comments make two pages with one comment on the
// second, and 55 make six pages with five on the last.
void CommentPanelTest::PageBarFromThePlatform_data()
{
    QTest::addColumn<int>("activity_id");
    QTest::addColumn<QList<int>>("clicks");  // page buttons clicked in turn
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("bar");
    const QString prev = QString::fromUtf8("上一页");
    const QString next = QString::fromUtf8("下一页");
    QTest::newRow("0 comments") << 9102 << QList<int>{} << 0 << QString();
    // Ten comments just fill one page, so no bar is shown; one more brings it up.
    QTest::newRow("10 comments") << 9103 << QList<int>{} << 10 << QString();
    QTest::newRow("11 comments") << 9101 << QList<int>{} << 10 << prev + QStringLiteral("! 1! 2 ") + next;
    QTest::newRow("11 comments, page 2")
        << 9101 << QList<int>{2} << 1 << prev + QStringLiteral(" 1 2! ") + next + "!";
    QTest::newRow("55 comments") << 9104 << QList<int>{} << 10
                                 << prev + QStringLiteral("! 1! 2 3 ...! 4 5 6 ") + next;
    QTest::newRow("55 comments, page 3")
        << 9104 << QList<int>{3} << 10 << prev + QStringLiteral(" 1 2 3! 4 ...! 5 6 ") + next;
    QTest::newRow("55 comments, page 6")
        << 9104 << QList<int>{6} << 5 << prev + QStringLiteral(" 1 2 3 ...! 4 5 6! ") + next + "!";
    // Page 5 cannot be reached in one step, since its button is offered only near it: the bar for
    // page 3 of 10 goes up to 4, and the one for page 4 shows 3 4 5.
    QTest::newRow("100 comments, page 5")
        << 9107 << QList<int>{3, 4, 5} << 10 << prev + QStringLiteral(" 1 ...! 4 5! 6 ...! 10 ") + next;
}

void CommentPanelTest::PageBarFromThePlatform()
{
    QFETCH(int, activity_id);
    QFETCH(QList<int>, clicks);
    QFETCH(int, rows);
    QFETCH(QString, bar);
    OpenCard open(activity_id);
    QVERIFY(open.ready);
    for (const int page : clicks) {
        QPushButton* button = PageButton(open.panel, page);
        QVERIFY2(button, qPrintable(PageBarText(open.panel)));
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE(open.panel->current_page(), page);
        // The button of the page shown cannot be clicked, so this waits until the bar has been
        // brought up to date. The button is looked up again each time instead of keeping a pointer
        // to one the panel may have replaced.
        QTRY_VERIFY(!PageButton(open.panel, page)->isEnabled());
    }
    QTRY_COMPARE(open.panel->comment_rows().size(), rows);
    QTRY_COMPARE(PageBarText(open.panel), bar);
    // The query names the page shown.
    const QList<vltest::ReceivedRequest> pages = CommentRequests(QStringLiteral("GET"));
    QCOMPARE(pages.last().QueryItem(QStringLiteral("page")), QString::number(open.panel->current_page()));
    QCOMPARE(pages.last().QueryItem(QStringLiteral("activity")), QString::number(activity_id));
    // The bar counts them all.
    const int total = open.card->activity().comments;
    // The total must match the count in the activity's record, not the number of rows, which is at
    // most ten.
    QCOMPARE(open.panel->total_comment_count(), total);
    QCOMPARE(open.card->control_form()->comment_button()->text(),
             total == 0 ? QString::fromUtf8("评论") : QStringLiteral("(%1)").arg(total));

    // Where a following page exists, goes there and back with the outer buttons. Rows without a
    // bar or already on the last page skip this.
    if (!open.panel->next_page_button()->isHidden() && open.panel->next_page_button()->isEnabled()) {
        const int before = open.panel->current_page();
        open.panel->next_page_button()->click();
        QTRY_COMPARE(open.panel->current_page(), before + 1);
        QTRY_VERIFY(!PageButton(open.panel, before + 1)->isEnabled());
        open.panel->previous_page_button()->click();
        QTRY_VERIFY(!PageButton(open.panel, before)->isEnabled());
    }
}

void CommentPanelTest::Posting_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");   // empty: nothing is sent
    QTest::addColumn<QString>("toast");  // empty: none
    // Two characters repeated 50 times make 100, so eight of these blocks are exactly the 800
    // allowed.
    const QString hundred = QString::fromUtf8("评论").repeated(50);
    QTest::newRow("800 characters") << hundred.repeated(8) << hundred.repeated(8) << QString();
    // 804 characters are typed, two blanks in front and a line break and a blank behind. The row
    // passes only if trimming comes before counting.
    QTest::newRow("800 after trimming") << QStringLiteral("  ") + hundred.repeated(8) + QStringLiteral("\n ")
                                        << hundred.repeated(8) << QString();
    QTest::newRow("801 characters") << hundred.repeated(8) + QStringLiteral("字") << QString()
                                    << QString::fromUtf8("评论字数不能超过800字");
    QTest::newRow("blanks alone") << QStringLiteral("   \n ") << QString()
                                  << QString::fromUtf8("不能发送空评论");
    // Tags are ordinary text to the writer and must reach the platform exactly as typed.
    QTest::newRow("markup") << QStringLiteral("<b>好</b>") << QStringLiteral("<b>好</b>") << QString();
}

void CommentPanelTest::Posting()
{
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    QFETCH(QString, toast);
    vltest::FakePlatform* platform = activitytest::Prepare();
    platform->SetJsonReply(QStringLiteral("POST"), kCommentPath, 201, QJsonObject{{QStringLiteral("id"), 1}});
    OpenCard open(9102);
    QVERIFY(open.ready);
    CommentInputWidget* input = open.panel->input_area();
    QVERIFY(!input->send_button()->isEnabled());
    input->editor()->setPlainText(typed);
    // Blanks enable the button; sending trims them.
    QVERIFY(input->send_button()->isEnabled());
    // Drops the request that loaded the first page, so that the one GET expected at the end can
    // only be the reload after posting.
    platform->ClearRequests();
    if (!toast.isEmpty())
        MessageBoxForm::SetNextAnswer(0);
    QTest::mouseClick(input->send_button(), Qt::LeftButton);

    if (sent.isEmpty()) {
        QCOMPARE(MessageBoxForm::ShownBoxes().size(), 1);
        QCOMPARE(MessageBoxForm::ShownBoxes().first().text, toast);
        // Watches for 300 ms that no post goes out; the refused text must then still be in the
        // box, ready to be corrected.
        QVERIFY(!QTest::qWaitFor([] { return !CommentRequests(QStringLiteral("POST")).isEmpty(); }, 300));
        QCOMPARE(input->editor()->toPlainText(), typed);
        QVERIFY(!input->editor()->isReadOnly());
        return;
    }
    // Checked before the answer can arrive: while the post is under way the box is locked, so the
    // same text cannot be sent or changed a second time.
    QVERIFY(input->editor()->isReadOnly());
    QVERIFY(!input->send_button()->isEnabled());
    QVERIFY(!input->mention_button()->isEnabled());
    QTRY_COMPARE(CommentRequests(QStringLiteral("POST")).size(), 1);
    const QJsonObject body = LastPostedComment();
    QCOMPARE(body.value(QStringLiteral("comment")).toString(), sent);
    QCOMPARE(body.value(QStringLiteral("activity")).toInt(), 9102);
    QVERIFY(!body.contains(QStringLiteral("target")));
    // Compares JSON values because toBool() would also give false for a missing field. An ordinary
    // comment must state both at_all and an empty at_list.
    QCOMPARE(body.value(QStringLiteral("at_all")), QJsonValue(false));
    QCOMPARE(body.value(QStringLiteral("at_list")), QJsonValue(QJsonArray()));
    // Then the box is empty again and page 1 is shown anew.
    QTRY_VERIFY(input->editor()->toPlainText().isEmpty());
    QVERIFY(!input->editor()->isReadOnly());
    QVERIFY(!input->send_button()->isEnabled());
    QTRY_COMPARE(CommentRequests(QStringLiteral("GET")).size(), 1);
    QCOMPARE(CommentRequests(QStringLiteral("GET")).first().QueryItem(QStringLiteral("page")),
             QStringLiteral("1"));
    QCOMPARE(MessageBoxForm::ShownBoxes().size(), 0);
}

void CommentPanelTest::FailedPostKeepsTheText()
{
    activitytest::Prepare()->SetJsonReply(QStringLiteral("POST"), kCommentPath, 500, QJsonObject());
    OpenCard open(9102);
    QVERIFY(open.ready);
    CommentInputWidget* input = open.panel->input_area();
    input->editor()->setPlainText(QString::fromUtf8("这条发不出去"));
    // Set before sending, since the box appears while the test is waiting for the answer.
    MessageBoxForm::SetNextAnswer(0);
    QTest::mouseClick(input->send_button(), Qt::LeftButton);
    QTRY_COMPARE(MessageBoxForm::ShownBoxes().size(), 1);
    QCOMPARE(MessageBoxForm::ShownBoxes().first().text, QString::fromUtf8("发布失败，请检查网络后重试！"));
    // A failed post must cost the writer nothing: the text stays and all three controls work
    // again, so sending can simply be repeated.
    QCOMPARE(input->editor()->toPlainText(), QString::fromUtf8("这条发不出去"));
    QVERIFY(!input->editor()->isReadOnly());
    QVERIFY(input->send_button()->isEnabled());
    QVERIFY(input->mention_button()->isEnabled());
}

// The button names the first member, and the label beside it gives the whole number, so three
// members read as the first alias and a count of 3. One member or everybody needs no count.
void CommentPanelTest::Mentions_data()
{
    QTest::addColumn<bool>("in_reply");
    QTest::addColumn<QList<VLAtMemberInfo>>("members");
    QTest::addColumn<bool>("at_all");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("count");  // empty: hidden
    const QList<VLAtMemberInfo> three{Member(1002, QString::fromUtf8("张伟")),
                                      Member(1003, QString::fromUtf8("王芳")),
                                      Member(1004, QString::fromUtf8("李强"))};
    // Runs the same three cases for the panel's own box and for the reply box of a row, which
    // makes six rows.
    for (const bool reply : {false, true}) {
        const char* where = reply ? "reply" : "comment";
        QTest::addRow("%s: three members", where)
            << reply << three << false << QString::fromUtf8("@ 张伟") << QString::fromUtf8("等3人");
        QTest::addRow("%s: one member", where)
            << reply << three.mid(0, 1) << false << QString::fromUtf8("@ 张伟") << QString();
        QTest::addRow("%s: everybody", where)
            << reply << QList<VLAtMemberInfo>{} << true << QString::fromUtf8("@所有人") << QString();
    }
}

void CommentPanelTest::Mentions()
{
    QFETCH(bool, in_reply);
    QFETCH(QList<VLAtMemberInfo>, members);
    QFETCH(bool, at_all);
    QFETCH(QString, button);
    QFETCH(QString, count);
    activitytest::Prepare()->SetJsonReply(QStringLiteral("POST"), kCommentPath, 201, QJsonObject());
    OpenCard open(9101);
    QVERIFY(open.ready);
    QTRY_VERIFY(!open.panel->comment_rows().isEmpty());
    // The widget that asks is the panel for a comment and the row for a reply. The answer is
    // addressed to it, so mixing them up would put the mention into the wrong box.
    QWidget* asking = open.panel;
    CommentInputWidget* input = open.panel->input_area();
    int target = 0;
    if (in_reply) {
        ActivityCommentItemWidget* row = nullptr;
        // Takes the last row written by somebody else, because one's own rows have no reply box.
        for (ActivityCommentItemWidget* candidate : open.panel->comment_rows()) {
            if (!candidate->is_mine())
                row = candidate;
        }
        QVERIFY(row);
        row->findChild<QCheckBox*>(QStringLiteral("reply_toggle_"))->click();
        asking = row;
        input = row->reply_box();
        target = row->comment().id;
    }

    // Has to exist before the picker answers, since it passes the answer on from the hub to the
    // asking widget.
    MainFormStressForm overlay(nullptr);
    PickerStandIn picker(members, at_all);
    QTest::mouseClick(input->mention_button(), Qt::LeftButton);
    QCOMPARE(picker.asked_by, asking);
    QCOMPARE(picker.asked_group, activitytest::kKindsCircle);
    QTRY_COMPARE(input->mention_button()->text(), button);
    QCOMPARE(input->mention_count_label()->isHidden(), count.isEmpty());
    if (!count.isEmpty())
        QCOMPARE(input->mention_count_label()->text(), count);
    // A mention alone may be sent.
    QVERIFY(input->editor()->toPlainText().isEmpty());
    QVERIFY(input->send_button()->isEnabled());
    activitytest::Prepare()->ClearRequests();
    QTest::mouseClick(input->send_button(), Qt::LeftButton);
    QTRY_COMPARE(CommentRequests(QStringLiteral("POST")).size(), 1);
    const QJsonObject body = LastPostedComment();
    QCOMPARE(body.value(QStringLiteral("at_all")).toBool(), at_all);
    if (at_all) {
        // Mentioning everybody replaces the list, so the field is left out altogether instead of
        // being sent empty.
        QVERIFY(!body.contains(QStringLiteral("at_list")));
    } else {
        QJsonArray ids;
        for (const VLAtMemberInfo& member : qAsConst(members))
            ids.append(member.member);
        QCOMPARE(body.value(QStringLiteral("at_list")).toArray(), ids);
    }
    // A missing target also reads as 0, the value expected for a plain comment, so the next line
    // checks separately whether the field is there.
    QCOMPARE(body.value(QStringLiteral("target")).toInt(), target);
    QCOMPARE(body.contains(QStringLiteral("target")), in_reply);
}

void CommentPanelTest::ReplySendsItsTarget()
{
    activitytest::Prepare()->SetJsonReply(QStringLiteral("POST"), kCommentPath, 201, QJsonObject());
    OpenCard open(9101);
    QVERIFY(open.ready);
    QTRY_VERIFY(!open.panel->comment_rows().isEmpty());
    ActivityCommentItemWidget* row = nullptr;
    for (ActivityCommentItemWidget* candidate : open.panel->comment_rows()) {
        if (!candidate->is_mine())
            row = candidate;
    }
    QVERIFY(row);
    auto* toggle = row->findChild<QCheckBox*>(QStringLiteral("reply_toggle_"));
    // Both heights are taken while the reply box is closed, as the base for the growth measured
    // below.
    const int closed = row->height();
    const int card_closed = open.card->height();
    toggle->click();
    QCOMPARE(toggle->text(), QString::fromUtf8("取消回复"));
    QVERIFY(row->reply_box()->isVisible());
    // The row grows by 115 at once, while the card around it follows when the layout has run; that
    // is why only the card's height is awaited.
    QCOMPARE(row->height(), closed + 115);
    QTRY_COMPARE(open.card->height(), card_closed + 115);
    QCOMPARE(row->reply_editor()->placeholderText(),
             QString::fromUtf8("回复：") + row->comment().author.alias);

    row->reply_editor()->setPlainText(QString::fromUtf8("同意！"));
    activitytest::Prepare()->ClearRequests();
    const int target = row->comment().id;
    // The row goes with the page it was on once the reply is posted.
    QTest::mouseClick(row->reply_box()->send_button(), Qt::LeftButton);
    QTRY_COMPARE(CommentRequests(QStringLiteral("POST")).size(), 1);
    const QJsonObject body = LastPostedComment();
    QCOMPARE(body.value(QStringLiteral("target")).toInt(), target);
    QCOMPARE(body.value(QStringLiteral("comment")).toString(), QString::fromUtf8("同意！"));
    QCOMPARE(body.value(QStringLiteral("activity")).toInt(), 9101);
    // The panel shows page 1 anew.
    QTRY_COMPARE(CommentRequests(QStringLiteral("GET")).size(), 1);
    QCOMPARE(CommentRequests(QStringLiteral("GET")).first().QueryItem(QStringLiteral("page")),
             QStringLiteral("1"));
}

void CommentPanelTest::DeleteReloadsTheShownPage_data()
{
    QTest::addColumn<int>("activity_id");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("reloaded");
    // 54 comments are left, still six pages, so page 3 stays. In the next row ten are left, which
    // fill a single page, so page 2 no longer exists.
    QTest::newRow("55 comments, page 3") << 9104 << 3 << 3;
    // The only comment of the last page takes its page along.
    QTest::newRow("11 comments, page 2") << 9101 << 2 << 1;
}

void CommentPanelTest::DeleteReloadsTheShownPage()
{
    QFETCH(int, activity_id);
    QFETCH(int, page);
    QFETCH(int, reloaded);
    OpenCard open(activity_id);
    QVERIFY(open.ready);
    QTest::mouseClick(PageButton(open.panel, page), Qt::LeftButton);
    QTRY_VERIFY(!PageButton(open.panel, page)->isEnabled());
    ActivityCommentItemWidget* own = nullptr;
    // The page must hold a comment of the demo user, because only such rows have a delete button.
    for (ActivityCommentItemWidget* row : open.panel->comment_rows()) {
        if (row->is_mine())
            own = row;
    }
    QVERIFY(own);
    // Copied while the row exists, since the reload after deleting replaces the rows.
    const int id = own->comment().id;
    // The platform keeps the comment: the reload shows the same page again.
    activitytest::Prepare()->SetReply(QStringLiteral("DELETE"), kCommentPath + QStringLiteral("%1/").arg(id),
                                      204, QByteArray());
    auto* remove = own->findChild<QPushButton*>(QStringLiteral("delete_button_"));
    // The delete button shows only under the pointer, so an enter event sent by hand stands in for
    // hovering.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(own, &enter);
    QVERIFY(remove->isVisible());
    activitytest::Prepare()->ClearRequests();
    MessageBoxForm::SetNextAnswer(1);
    remove->click();
    QCOMPARE(MessageBoxForm::ShownBoxes().first().text, QString::fromUtf8("确定删除？"));
    QTRY_COMPARE(CommentRequests(QStringLiteral("GET")).size(), 1);
    // Exactly one request to the comment's own address shows that the confirmed question led to a
    // single deletion.
    QCOMPARE(activitytest::Prepare()->Requests(kCommentPath + QStringLiteral("%1/").arg(id)).size(), 1);
    QCOMPARE(CommentRequests(QStringLiteral("GET")).first().QueryItem(QStringLiteral("page")),
             QString::number(reloaded));
    QTRY_COMPARE(open.panel->current_page(), reloaded);
    QVERIFY(activitytest::WaitForReplies(open.panel));
    // The bar follows the count of the reloaded page.
    QCOMPARE(open.card->control_form()->comment_button()->text(),
             QStringLiteral("(%1)").arg(open.panel->total_comment_count()));
}

// Leaves one draft in the panel's box and one in a reply box, closes the panel and opens it again.
// Both texts must return with the cursor at their end.
void CommentPanelTest::DraftsSurviveClosing()
{
    OpenCard open(9101);
    QVERIFY(open.ready);
    QTRY_VERIFY(!open.panel->comment_rows().isEmpty());
    open.panel->comment_box()->setPlainText(QString::fromUtf8("还没写完"));
    ActivityCommentItemWidget* row = nullptr;
    for (ActivityCommentItemWidget* candidate : open.panel->comment_rows()) {
        if (!candidate->is_mine())
            row = candidate;
    }
    QVERIFY(row);
    const int id = row->comment().id;
    // The reply box need not be opened for this; the draft belongs to the row's comment whether or
    // not the box is showing.
    row->reply_editor()->setPlainText(QString::fromUtf8("回复草稿"));

    // After this the card has no panel, so open.panel and row must not be used any more. The id
    // kept above finds the same comment among the new rows.
    open.panel->close_check_box()->click();
    QVERIFY(!open.card->comment_form());
    QTest::mouseClick(open.card->control_form()->comment_button(), Qt::LeftButton);
    ActivityCommentForm* panel = open.card->comment_form();
    QVERIFY(panel);
    // The panel's own draft is back at once, whereas a reply draft can return only when its row
    // has been loaded.
    QCOMPARE(panel->comment_box()->toPlainText(), QString::fromUtf8("还没写完"));
    QCOMPARE(panel->comment_box()->textCursor().position(), panel->comment_box()->toPlainText().size());
    QTRY_VERIFY(!panel->comment_rows().isEmpty());
    ActivityCommentItemWidget* again = nullptr;
    for (ActivityCommentItemWidget* candidate : panel->comment_rows()) {
        if (candidate->comment().id == id)
            again = candidate;
    }
    QVERIFY(again);
    QCOMPARE(again->reply_editor()->toPlainText(), QString::fromUtf8("回复草稿"));
    // The draft has four characters, so position 4 is its end.
    QCOMPARE(again->reply_editor()->textCursor().position(), 4);
}

void CommentPanelTest::Rows()
{
    OpenCard open(9101);
    QVERIFY(open.ready);
    QTRY_COMPARE(open.panel->comment_rows().size(), 10);
    // The texts being replied to may come with replies of their own, and they change the row
    // heights added up below.
    QVERIFY(activitytest::WaitForReplies(open.panel));
    bool saw_own = false;
    bool saw_target = false;
    // Starts at 1 and gains a row's height plus 1 for each row, so ten rows give the sum of their
    // heights plus 11.
    int list_height = 1;
    for (ActivityCommentItemWidget* row : open.panel->comment_rows()) {
        list_height += row->height() + 1;
        const VLComment& comment = row->comment();
        QVERIFY(
            row->text_label()->toPlainText().startsWith(comment.author.nickname + QString::fromUtf8("：")));
        QVERIFY(row->text_label()->toPlainText().endsWith(comment.comment));
        QCOMPARE(row->is_mine(), comment.author.id == activitytest::kDemoUser);
        auto* remove = row->findChild<QPushButton*>(QStringLiteral("delete_button_"));
        auto* toggle = row->findChild<QCheckBox*>(QStringLiteral("reply_toggle_"));
        // Own rows offer deleting and no reply, other rows a reply and no deleting; the absent
        // controls do not exist at all, they are not just hidden.
        QCOMPARE(remove != nullptr, row->is_mine());
        QCOMPARE(toggle != nullptr, !row->is_mine());
        QCOMPARE(row->reply_box() != nullptr, !row->is_mine());
        saw_own |= row->is_mine();
        if (comment.target == 0) {
            QVERIFY(!row->target_label());
            // Without a target a row is its text plus 60, so a text 20 high gives 80. With a
            // target, its label and another 8 are added.
            QCOMPARE(row->height(), row->text_label()->height() + 8 + 20 + 32);
        } else {
            saw_target = true;
            QTRY_VERIFY(!row->target_label()->toPlainText().isEmpty());
            QVERIFY(row->target_label()->toPlainText().startsWith(QStringLiteral("@") + comment.target_alias +
                                                                  QString::fromUtf8("：")));
            QCOMPARE(row->height(),
                     row->text_label()->height() + 8 + row->target_label()->height() + 8 + 20 + 32);
        }
        // Hovering shows the row's action; leaving hides it.
        QWidget* action = remove ? static_cast<QWidget*>(remove) : toggle;
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(row, &enter);
        QVERIFY(action->isVisible());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(row, &leave);
        QVERIFY(!action->isVisible());
    }
    // Makes sure the page held an own comment and a reply; otherwise those branches of the loop
    // would have passed without being run.
    QVERIFY(saw_own);
    QVERIFY(saw_target);
    QCOMPARE(open.panel->findChild<QWidget*>(QStringLiteral("comment_list_widget_"))->height(), list_height);
    // The panel is the list plus a fixed 207, so each change of a row's height must reach the
    // panel in full.
    QCOMPARE(open.panel->height(), 155 + list_height + 51 + 1);
}
