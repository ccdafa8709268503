/*
 * Checks the rules behind the circle pages on plain values, with no window and no server: paging
 * of the feed, matching replies to requests, marking search hits, choosing members, naming shared
 * links and files, posts waiting to be sent, and reading entries from JSON. The tests do not
 * depend on each other, as each builds its own objects. Several follow one object through a chain
 * of calls in which every step relies on the state the previous one left, so their order matters.
 * The small builders at the top fill only the fields that the rules look at.
 */
#include "CircleRulesTest.h"

#include "model/VLActivitySearchResult.h"
#include "model/VLGroupMemberEntry.h"
#include "model/circles/ActivityFeedPaging.h"
#include "model/circles/GroupShareLink.h"
#include "model/circles/MemberRules.h"
#include "model/circles/PendingPostList.h"
#include "model/circles/SearchMarkup.h"
#include "network/RequestTicket.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTest>

namespace {

// Text that does not parse gives an empty object and no error, so a typo in a test's JSON shows up
// as missing fields.
QJsonObject Obj(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

VLGroupMember Person(int id, const QString& name)
{
    VLGroupMember person;
    person.id = id;
    person.nickname = name;
    return person;
}

// Keeps order and repeats, so comparing these lists checks both.
QList<int> Ids(const QVector<VLGroupMember>& people)
{
    QList<int> ids;
    for (const VLGroupMember& person : people)
        ids.append(person.id);
    return ids;
}

VLActivity Post(int id, int group)
{
    VLActivity activity;
    activity.id = id;
    activity.group = group;
    return activity;
}

}  // namespace

// One feed from its first page to its last. The cycle is RequestNextPage, TakeReply with the
// request's ticket, then PageArrived, which says whether more pages follow. The page number moves
// on only with PageArrived.
void CircleRulesTest::FeedPagesOneAtATime()
{
    ActivityFeedPaging paging;
    paging.Restart(7, QString());
    const auto first = paging.RequestNextPage();
    QVERIFY(first);
    QCOMPARE(first->group_id, 7);
    QCOMPARE(first->page, 1);
    // One request at a time.
    QVERIFY(!paging.RequestNextPage());
    // 100 of 100 is the very bottom, where a page would be wanted if none were on its way.
    QVERIFY(!paging.WantsNextPageAt(100, 100));

    QVERIFY(paging.TakeReply(first->ticket));
    // A reply is taken once.
    QVERIFY(!paging.TakeReply(first->ticket));
    paging.PageArrived(true);
    // The first reply was taken and its page arrived with more to come, which together allow the
    // next request.
    const auto second = paging.RequestNextPage();
    QVERIFY(second);
    QCOMPARE(second->page, 2);
    QVERIFY(second->ticket != first->ticket);

    // A failed page is asked for again.
    QVERIFY(paging.TakeReply(second->ticket));
    // Taking the reply without calling PageArrived is how a failure looks: the request is over,
    // but the page number has not moved.
    const auto again = paging.RequestNextPage();
    QVERIFY(again);
    QCOMPARE(again->page, 2);

    // The last page ends paging.
    QVERIFY(paging.TakeReply(again->ticket));
    paging.PageArrived(false);
    QVERIFY(paging.no_more_pages());
    QVERIFY(!paging.RequestNextPage());
    QVERIFY(!paging.WantsNextPageAt(100, 100));
}

// The old request is for circle 7 without a keyword; each row changes just one of the two.
void CircleRulesTest::FeedDropsRepliesOfOtherRequests_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("keyword");
    QTest::newRow("another circle") << 8 << QString();
    QTest::newRow("a search") << 7 << QStringLiteral("abc");
}

void CircleRulesTest::FeedDropsRepliesOfOtherRequests()
{
    QFETCH(int, group);
    QFETCH(QString, keyword);
    ActivityFeedPaging paging;
    paging.Restart(7, QString());
    const auto old_request = paging.RequestNextPage();
    paging.Restart(group, keyword);
    // The old request is still unanswered, yet a new one is allowed, because a restart with
    // another circle or keyword gives the old one up.
    const auto new_request = paging.RequestNextPage();
    QVERIFY(new_request);
    QCOMPARE(new_request->group_id, group);
    QCOMPARE(new_request->keyword, keyword);

    // The older reply comes late: nothing changes, the new one stays in flight.
    QVERIFY(!paging.TakeReply(old_request->ticket));
    QVERIFY(paging.request_in_flight());
    // Still 1, since no page has arrived yet; a request alone does not count up.
    QCOMPARE(paging.next_page(), 1);
    QVERIFY(paging.TakeReply(new_request->ticket));
    // Ticket 0 belongs to no request and is refused.
    QVERIFY(!paging.TakeReply(0));
}

void CircleRulesTest::FeedReloadDuringPageRequest_data()
{
    QTest::addColumn<bool>("first_page_in_flight");
    QTest::newRow("first page in flight") << true;
    QTest::newRow("second page in flight") << false;
}

// Reloading the same feed depends on which page is on its way. A first page already brings what
// the reload needs and is kept, while a later page would not fit the cleared feed and is given up.
void CircleRulesTest::FeedReloadDuringPageRequest()
{
    QFETCH(bool, first_page_in_flight);
    ActivityFeedPaging paging;
    paging.Restart(7, QString());
    auto pending = paging.RequestNextPage();
    if (!first_page_in_flight) {
        paging.TakeReply(pending->ticket);
        paging.PageArrived(true);
        pending = paging.RequestNextPage();
        QCOMPARE(pending->page, 2);
    }

    // The same circle reloads while its request is out, twice.
    paging.Restart(7, QString());
    const auto reload = paging.RequestNextPage();
    // In either row a first page is now in flight, the original one or the reload's, so a further
    // reload sends nothing.
    paging.Restart(7, QString());
    QVERIFY(!paging.RequestNextPage());
    QCOMPARE(paging.next_page(), 1);
    if (first_page_in_flight) {
        // The pending first page fills the cleared feed: nothing is sent.
        QVERIFY(!reload);
        QVERIFY(paging.TakeReply(pending->ticket));
    } else {
        // Starting over at page 1, once; the second page is dropped.
        QVERIFY(reload);
        QCOMPARE(reload->page, 1);
        QVERIFY(!paging.TakeReply(pending->ticket));
        QVERIFY(paging.TakeReply(reload->ticket));
    }
}

// A page is wanted from 90 % of the maximum on, and never when there is nothing to scroll. The odd
// maximum guards the rounding: 90 % of 1234 is 1110.6, so 1111 reaches it and 1110 does not.
// Likewise 8999 of 10000 is 89.99 %, which must not be rounded up.
void CircleRulesTest::FeedScrollThreshold_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<bool>("wanted");
    QTest::newRow("exactly 90 %") << 900 << 1000 << true;
    QTest::newRow("89 %") << 890 << 1000 << false;
    QTest::newRow("just under 90 %") << 8999 << 10000 << false;
    QTest::newRow("the bottom") << 1000 << 1000 << true;
    QTest::newRow("nothing to scroll") << 0 << 0 << false;
    QTest::newRow("odd maximum, 90 % rounded up") << 1111 << 1234 << true;
    QTest::newRow("odd maximum, just under") << 1110 << 1234 << false;
}

void CircleRulesTest::FeedScrollThreshold()
{
    QFETCH(int, value);
    QFETCH(int, maximum);
    QFETCH(bool, wanted);
    ActivityFeedPaging paging;
    paging.Restart(7, QString());
    // The first page must be done and announce more, or the request in flight would make the
    // answer false in every row.
    paging.TakeReply(paging.RequestNextPage()->ticket);
    paging.PageArrived(true);
    QCOMPARE(paging.WantsNextPageAt(value, maximum), wanted);
}

// Only the ticket issued last is accepted, and once. Issuing another or calling Forget makes the
// earlier one worthless.
void CircleRulesTest::LatestRequestAnswersOnce()
{
    LatestRequest requests;
    const quint64 first = requests.Issue();
    const quint64 second = requests.Issue();
    // Refusing the old ticket must not use up the newer one, which is accepted right after.
    QVERIFY(!requests.Answers(first));
    QVERIFY(requests.Answers(second));
    QVERIFY(!requests.Answers(second));
    const quint64 third = requests.Issue();
    requests.Forget();
    QVERIFY(!requests.Answers(third));
    // Forget drops what was issued before it and does not block later tickets.
    QVERIFY(requests.Answers(requests.Issue()));
    QVERIFY(!requests.Answers(0));
}

// The keyword is looked up in the original text but marked in the shown one, which may be cut. A
// match is marked only if it lies wholly in the kept part: "abc" and the ellipsis keep three
// characters of "abcdef", so "bc" at 1 ends at 3 and is marked, while "cd" at 2 ends at 4 and is
// not.
void CircleRulesTest::Highlight_data()
{
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("html");
    // One character that is not part of the original, so the shown text is one longer than what
    // was kept of it.
    const QString ellipsis(QChar(0x2026));
    QTest::newRow("keyword in another case") << "xaby"
                                             << "xaby"
                                             << "AB"
                                             << "x<font color=#249137>ab</font>y";
    // Later occurrences stay unmarked.
    QTest::newRow("first occurrence") << "abab"
                                      << "abab"
                                      << "b"
                                      << "a<font color=#249137>b</font>ab";
    QTest::newRow("not found") << "xyz"
                               << "xyz"
                               << "q"
                               << "xyz";
    QTest::newRow("match cut away") << "abcdef"
                                    << "abc" + ellipsis << "ef"
                                    << "abc" + ellipsis;
    QTest::newRow("match across the cut") << "abcdef"
                                          << "abc" + ellipsis << "cd"
                                          << "abc" + ellipsis;
    QTest::newRow("match before the cut") << "abcdef"
                                          << "abc" + ellipsis << "bc"
                                          << "a<font color=#249137>bc</font>" + ellipsis;
    // Positions count in the unescaped text, where x stands at 4, so the text has to be split at
    // the match before its parts are escaped.
    QTest::newRow("markup in the name is text") << "<b>&x</b>"
                                                << "<b>&x</b>"
                                                << "x"
                                                << "&lt;b&gt;&amp;<font color=#249137>x</font>&lt;/b&gt;";
    QTest::newRow("keyword that is markup") << "a<b"
                                            << "a<b"
                                            << "<"
                                            << "a<font color=#249137>&lt;</font>b";
    // An empty keyword must not leave an empty pair of font tags.
    QTest::newRow("empty keyword") << "abc"
                                   << "abc"
                                   << ""
                                   << "abc";
}

void CircleRulesTest::Highlight()
{
    QFETCH(QString, original);
    QFETCH(QString, shown);
    QFETCH(QString, keyword);
    QFETCH(QString, html);
    const int position = search_markup::FindKeyword(original, keyword);
    QCOMPARE(
        search_markup::Highlight(shown, search_markup::KeptLength(original, shown), position, keyword.size()),
        html);
}

// Position and length count in the plain text, after the mark is taken out: in the first row two
// characters come before the match, so it starts at 2 and is 2 long. Text without a complete mark
// comes back unchanged, with position -1 and length 0.
void CircleRulesTest::ParseMatched_data()
{
    QTest::addColumn<QString>("matched");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("length");
    QTest::newRow("marked") << R"(周五<a><font color="#ff5b5b">教研</font></a>例会)"
                            << "周五教研例会" << 2 << 2;
    QTest::newRow("at the start") << R"(<a><font color="#ff5b5b">AB</font></a>c)"
                                  << "ABc" << 0 << 2;
    QTest::newRow("no mark") << "plain words"
                             << "plain words" << -1 << 0;
    QTest::newRow("unclosed mark") << R"(x<a><font color="#ff5b5b">ab)"
                                   << R"(x<a><font color="#ff5b5b">ab)" << -1 << 0;
    // The tag inside the link is not a font tag, so this is not a mark although the closing part
    // fits.
    QTest::newRow("short font tag") << "x<a><b>ab</font></a>y"
                                    << "x<a><b>ab</font></a>y" << -1 << 0;
    // A mark around nothing is not a match either and stays in the text.
    QTest::newRow("empty keyword") << R"(x<a><font color="#ff5b5b"></font></a>y)"
                                   << R"(x<a><font color="#ff5b5b"></font></a>y)" << -1 << 0;
    // Only the complete mark is taken out; the later tag is part of the text.
    QTest::newRow("text after the mark keeps its own marks")
        << R"(<a><font color="#ff5b5b">a</font></a> and <a>b)"
        << "a and <a>b" << 0 << 1;
}

void CircleRulesTest::ParseMatched()
{
    QFETCH(QString, matched);
    QFETCH(QString, plain);
    QFETCH(int, position);
    QFETCH(int, length);
    const search_markup::MatchedText text = search_markup::ParseMatched(matched);
    QCOMPARE(text.plain, plain);
    QCOMPARE(text.position, position);
    QCOMPARE(text.length, length);
    // Shown in full, the rest of the text is never markup.
    const QString html = search_markup::Highlight(text.plain, text.plain.size(), text.position, text.length);
    // This matters most in the rows where tags stay in the plain text: they have to come out
    // escaped.
    QVERIFY(!html.contains(QLatin1String("<a>")));
}

// The circle has the id 12 and the asking user the id 42. It is the main circle when the
// organisation's main_group_id is that same 12, and then even its owner may not remove members; 99
// stands for some other circle.
void CircleRulesTest::RemovalRight_data()
{
    QTest::addColumn<int>("owner");
    QTest::addColumn<int>("organization");
    QTest::addColumn<int>("main_group");
    QTest::addColumn<bool>("may_remove");
    QTest::addColumn<bool>("main_circle");
    QTest::newRow("owner of a circle without organisation") << 42 << 0 << 0 << true << false;
    QTest::newRow("owner of an organisation circle") << 42 << 5 << 99 << true << false;
    QTest::newRow("owner of the main circle") << 42 << 5 << 12 << false << true;
    QTest::newRow("another member") << 43 << 5 << 99 << false << false;
}

void CircleRulesTest::RemovalRight()
{
    QFETCH(int, owner);
    QFETCH(int, organization);
    QFETCH(int, main_group);
    QFETCH(bool, may_remove);
    QFETCH(bool, main_circle);
    VLFavoGroupDetail detail;
    detail.id = 12;
    detail.owner.id = owner;
    detail.organization.id = organization;
    detail.organization.main_group_id = main_group;
    QCOMPARE(member_rules::MayRemoveMembers(detail, 42), may_remove);
    QCOMPARE(member_rules::IsMainCircle(detail), main_circle);
    // User id 0 has no right in any row.
    QVERIFY(!member_rules::MayRemoveMembers(detail, 0));
}

void CircleRulesTest::Candidates()
{
    const QVector<VLGroupMember> people = {Person(1, "a"), Person(2, "b"), Person(3, "c"), Person(2, "b"),
                                           Person(4, "d")};
    // In order, present members left out, a person listed twice kept twice.
    QCOMPARE(Ids(member_rules::InvitableMembers(people, {1, 3})), QList<int>({2, 2, 4}));
    // With nobody present yet, everyone is returned, repeats included.
    QCOMPARE(Ids(member_rules::InvitableMembers(people, {})), QList<int>({1, 2, 3, 2, 4}));

    // The JSON carries two ids and two names. The id has to come from the user, 1003 and not 500,
    // but the name from the organisation's entry and not from the nickname.
    VLOrgMember org_member(Obj(R"({"id": 500, "name": "王芳", "user": {"id": 1003, "portrait_qc": "p.png",
                                   "nickname": "小王"}})"));
    const VLGroupMember person = member_rules::FromOrgMember(org_member);
    QCOMPARE(person.id, 1003);
    QCOMPARE(person.nickname, QStringLiteral("王芳"));
    QCOMPARE(person.portrait_qc, QStringLiteral("p.png"));
    QVERIFY(person.portrait.isEmpty());
}

// The remark name goes before the nickname unless it is empty or missing. In the last row there is
// no friend and the remark is a number, so the id is 0 and the name empty.
void CircleRulesTest::FriendNames_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::newRow("remark name") << R"({"friend_to": {"id": 7, "nickname": "nick", "portrait_qc": "q"},
                                      "remark_name": "同事小李"})"
                                 << 7 << "同事小李";
    QTest::newRow("empty remark name")
        << R"({"friend_to": {"id": 8, "nickname": "nick"}, "remark_name": ""})" << 8 << "nick";
    QTest::newRow("no remark name") << R"({"friend_to": {"id": 9, "nickname": "nick"}})" << 9 << "nick";
    QTest::newRow("no friend") << R"({"remark_name": 5})" << 0 << "";
}

void CircleRulesTest::FriendNames()
{
    QFETCH(QString, entry);
    QFETCH(int, id);
    QFETCH(QString, name);
    const VLGroupMember person = member_rules::FromFriend(QJsonDocument::fromJson(entry.toUtf8()).object());
    QCOMPARE(person.id, id);
    QCOMPARE(person.nickname, name);
}

// Unlike the search marking, which finds "AB" in "xaby", these filters tell case apart: "Li" finds
// "Lily" and "Li Lei" but not "lily". An empty filter keeps everyone.
void CircleRulesTest::FiltersAreCaseSensitive()
{
    const QVector<VLGroupMember> people = {Person(1, "Lily"), Person(2, "Li Lei"), Person(3, "lily")};
    QCOMPARE(Ids(member_rules::FilterByName(people, "Li")), QList<int>({1, 2}));
    QCOMPARE(Ids(member_rules::FilterByName(people, "")), QList<int>({1, 2, 3}));

    QVector<VLGroupMemberEntry> entries(2);
    entries[0].alias = QStringLiteral("Abc");
    entries[1].alias = QStringLiteral("xabc");
    QCOMPARE(member_rules::FilterByAlias(entries, "abc").size(), 1);
    QCOMPARE(member_rules::FilterByAlias(entries, "abc").first().alias, QStringLiteral("xabc"));
    QVERIFY(member_rules::FilterByAlias(entries, "q").isEmpty());
}

void CircleRulesTest::ShareLink()
{
    // The base address already ends in a slash, so the path is joined without a second one.
    QCOMPARE(group_share::ShareLink("https://api.velora.test/", 12, 34),
             QStringLiteral("https://api.velora.test/group_share/?group=12&inviter=34"));
}

// Characters that cannot stand in a file name are dropped, not replaced: "../../etc/passwd" loses
// its three slashes and keeps its four dots. Spaces inside the name stay.
void CircleRulesTest::QrcodeFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::newRow("plain") << "教研室"
                           << "教研室.jpg";
    QTest::newRow("folder parts") << "../../etc/passwd"
                                  << "....etcpasswd.jpg";
    QTest::newRow("backslashes") << R"(..\..\x)"
                                 << "....x.jpg";
    QTest::newRow("windows refused") << R"(a<b>c:d"e|f?g*h)"
                                     << "abcdefgh.jpg";
    // The nul is added as a QChar, because inside the plain literal it would end the text early.
    QTest::newRow("nul and controls") << QStringLiteral("a") + QChar(0) + "b\nc\td"
                                      << "abcd.jpg";
    QTest::newRow("spaces stay") << "课题 研究"
                                 << "课题 研究.jpg";
}

void CircleRulesTest::QrcodeFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    QCOMPARE(group_share::QrcodeFileName(name), file);
    // Joined to a folder it names a file right in that folder.
    const QString path = QDir(QStringLiteral("/tmp/chosen")).filePath(group_share::QrcodeFileName(name));
    // Holds only if no separator is left in the name, as one would move the file into another
    // folder. The path is worked out from the text, so the folder need not exist.
    QCOMPARE(QFileInfo(path).absolutePath(), QStringLiteral("/tmp/chosen"));
}

// Finish takes the post, whether sending worked, and the circle on screen. It returns true only
// when the post stays in the list as failed, which needs a failure in the circle being shown.
void CircleRulesTest::PendingPosts()
{
    PendingPostList posts;
    posts.Add(Post(1, 7));
    posts.Add(Post(2, 7));
    posts.Add(Post(3, 8));
    QCOMPARE(posts.CountForGroup(7), 2);
    // Newest first.
    QCOMPARE(posts.ForGroup(7).first().id, 2);

    // Two failures on screen both stay, each for its own retry.
    QVERIFY(posts.Finish(1, false, 7));
    QVERIFY(posts.Finish(2, false, 7));
    QVERIFY(posts.IsFailed(1) && posts.IsFailed(2));
    // Clears the failure of this one post and leaves the other's alone.
    posts.Retry(1);
    QVERIFY(!posts.IsFailed(1));
    QVERIFY(posts.IsFailed(2));
    // A success publishes; a failure elsewhere is dropped.
    QVERIFY(!posts.Finish(1, true, 7));
    QVERIFY(!posts.Contains(1));
    // Post 3 belongs to circle 8 while 7 is on screen, so its failure removes it.
    QVERIFY(!posts.Finish(3, false, 7));
    QVERIFY(!posts.Contains(3));
    // An unknown post changes nothing.
    QVERIFY(!posts.Finish(99, false, 7));
    // Post 1 went out with its success, so post 2 was the last one of circle 7.
    posts.Remove(2);
    QCOMPARE(posts.CountForGroup(7), 0);
}

// The entry and the member inside it have separate ids, 30101 and 1001, and must not be mixed up.
void CircleRulesTest::MemberEntryFromJson()
{
    const VLGroupMemberEntry entry(Obj(R"({"id": 30101, "alias": "林晓", "member": {"id": 1001,
                                         "nickname": "xiao", "portrait": "", "portrait_qc": "u.png"}})"));
    QCOMPARE(entry.id, 30101);
    QCOMPARE(entry.alias, QStringLiteral("林晓"));
    QCOMPARE(entry.member.id, 1001);
    QCOMPARE(entry.member.portrait_qc, QStringLiteral("u.png"));
    // A member that is not an object is read like a missing one, leaving the ids at 0.
    const VLGroupMemberEntry empty(Obj(R"({"member": 5})"));
    QCOMPARE(empty.id, 0);
    QCOMPARE(empty.member.id, 0);
}

// One JSON object fills both the activity and the hit's own fields. The matched text is kept as it
// came, tags included, since taking the mark out is left to ParseMatched.
void CircleRulesTest::SearchResultFromJson()
{
    const VLActivitySearchResult hit(Obj(R"({"id": 9001, "group": 301, "words": "w", "index_type": "words",
                                           "matched": "<a>x", "author": {"id": 3, "name": "n"}})"));
    QCOMPARE(hit.activity.id, 9001);
    QCOMPARE(hit.activity.author.name, QStringLiteral("n"));
    QCOMPARE(hit.index_type, QStringLiteral("words"));
    QCOMPARE(hit.matched, QStringLiteral("<a>x"));
}
