/*
 * Drives the circle search from both ends: most tests emit Search on the shared SignalForwarder,
 * as the top bar would, and one types into the real search field. The page answers with a popup
 * that lists matching followed circles at once and activities when the platform replies; the tests
 * then count its rows by object name, measure it and click it. Clicks are followed through signal
 * spies on the same forwarder. One fake platform serves all tests, so init clears its replies and
 * its request log between them, and request counts start from zero.
 */
#include "CircleSearchTest.h"

#include "CirclesTestSupport.h"
#include "DemoScene.h"
#include "MainWindowTestSupport.h"
#include "circles/GroupContentForm.h"
#include "circles/SearchGroupResultListForm.h"
#include "circles/SearchResultsPopupWidget.h"
#include "circles/SearchResultsRows.h"
#include "common/SignalForwarder.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/MainFormContentWidget.h"
#include "mainwindow/MainFormTopWidget.h"
#include "widgets/ContentExceptionWidget.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/SearchBar.h"
#include "widgets/WidgetAccessHelper.h"
#include "widgets/list/ListForm.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString kQueryPath = QStringLiteral("/kqactivity-query/");

// Makes a followed circle without the platform. The favo's own id is kept apart from the circle's
// id, so a check can tell which of the two arrived: Favo(720, ...) has id 8720 and entity id 720.
VLFavo Favo(int id, const QString& name, const QString& description = QString())
{
    VLFavo favo;
    favo.id = 8000 + id;
    favo.type = QStringLiteral("group");
    favo.entity.id = id;
    favo.entity.name = name;
    favo.entity.description = description;
    return favo;
}

// A circle page with the demo's followed circles, over which the popup opens.
std::unique_ptr<GroupContentForm> OpenPage(const QVector<VLFavo>& favos)
{
    auto page = std::make_unique<GroupContentForm>();
    // The source holds its own copy of the list, so the page may outlive the caller's vector.
    page->SetFollowedFavoSource([favos]() { return favos; });
    page->resize(1600, 900);
    page->show();
    if (!QTest::qWaitForWindowExposed(page.get())) {
        return nullptr;
    }
    // Circle 301 becomes the current circle, which is why the tests expect group=301 in the search
    // requests. DemoFavo waits for the platform, so the platform must be running by now.
    page->LoadFavoContent(circlestest::DemoFavo(301));
    return page;
}

// Gives one entry per logged query request, repeats included, so the size of the list is also the
// number of requests since the last ClearRequests.
QStringList Keywords(const vltest::FakePlatform* platform)
{
    QStringList keywords;
    for (const vltest::ReceivedRequest& request : platform->Requests(kQueryPath)) {
        keywords.append(request.QueryItem(QStringLiteral("keyword")));
    }
    return keywords;
}

// Searches the whole widget tree below the popup by object name, not by class; hidden widgets
// count too. The popup must not be null.
int Count(const QWidget* popup, const char* name)
{
    return popup->findChildren<QWidget*>(QLatin1String(name)).size();
}

}  // namespace

void CircleSearchTest::initTestCase()
{
    platform_ = circlestest::StartDemo();
    QVERIFY(platform_);
}

// Qt Test runs this before each test function and before each data row, so a held reply or a
// logged request can't leak into the next one.
void CircleSearchTest::init()
{
    MessageBoxForm::ResetSeam();
    platform_->ClearReplies();
    platform_->ClearRequests();
}

void CircleSearchTest::cleanupTestCase()
{
    platform_.reset();
}

// Holds back the answer to the first keyword, lets two newer keywords overtake it, then releases
// it and checks that the popup still shows the newest keyword's rows.
void CircleSearchTest::OnlyTheNewestKeywordsActivities()
{
    // The first keyword's answer comes last.
    const QJsonObject late{
        {QStringLiteral("results"),
         QJsonArray{QJsonObject{{QStringLiteral("id"), 1}, {QStringLiteral("matched"), "x"}}}}};
    // Set before the page opens, so that it is in place for the first search. Its one result has a
    // made-up id and text, and would show up as an extra row if the popup took it.
    platform_->SetHeldReply(QStringLiteral("GET"), kQueryPath, 200, late);
    const std::unique_ptr<GroupContentForm> page = OpenPage(circlestest::DemoFavos());
    QVERIFY(page);
    SignalForwarder* hub = SignalForwarder::instance();
    emit hub->Search(QStringLiteral("教"), true);
    // The late answer goes to the first keyword; the user types on before it comes.
    QTRY_COMPARE(Keywords(platform_.get()).size(), 1);
    emit hub->Search(QStringLiteral("教研"), true);
    emit hub->Search(QStringLiteral("教研例"), true);
    QPointer<SearchResultsPopupWidget> popup = page->search_popup();
    QVERIFY(popup);
    QCOMPARE(popup->x(), 466);
    // With the page 1600 wide this is 1600 - 466 - 486 = 648.
    QCOMPARE(popup->width(), page->window()->width() - 466 - 486);
    // One popup, one request per keyword, each of the current circle's page 1.
    QTRY_COMPARE(Keywords(platform_.get()).size(), 3);
    QStringList keywords = Keywords(platform_.get());
    // Requests sent close together may arrive in any order, so the lists are compared sorted.
    keywords.sort();
    QCOMPARE(keywords, QStringList({"教", "教研", "教研例"}));
    for (const vltest::ReceivedRequest& request : platform_->Requests(kQueryPath)) {
        QCOMPARE(request.QueryItem(QStringLiteral("group")), QStringLiteral("301"));
        QCOMPARE(request.QueryItem(QStringLiteral("page")), QStringLiteral("1"));
    }
    QTRY_COMPARE(Count(popup, "activity_section_header_"), 1);
    // 教研室 is the only followed circle with 教研例 in its name: none.
    QCOMPARE(Count(popup, "SearchResultsFavoItemWidget"), 0);
    // 本周五…开教研例会 and 上周教研例会的会议纪要.
    QCOMPARE(Count(popup, "SearchResultsActivityItemWidget"), 2);
    // The count of 1 proves that just one request was waiting, the first keyword's.
    QCOMPARE(platform_->ReleaseHeldReplies(QStringLiteral("GET"), kQueryPath), 1);
    // Nothing signals that an answer was ignored, so the test watches for the full 2.5 seconds and
    // passes only if no second header turns up. The row count is then checked again.
    QVERIFY(!QTest::qWaitFor([&]() { return Count(popup, "activity_section_header_") > 1; }, 2500));
    QCOMPARE(Count(popup, "SearchResultsActivityItemWidget"), 2);
    // Comes to 340: the 212 that NoResults measures without activity rows, plus 64 for each of the
    // two rows.
    QCOMPARE(popup->height(), 48 + 76 + 88 + 2 * 64);
    // The same keyword again asks nothing.
    emit hub->Search(QStringLiteral("教研例"), true);
    // Three requests were logged before; a fourth within 300 ms would fail the test.
    QVERIFY(!QTest::qWaitFor([&]() { return Keywords(platform_.get()).size() > 3; }, 300));
}

// Follows the popup's height for a keyword that matches nothing: 124 while the activity answer is
// pending, then 212 once the activity section appears, 88 more. The circle section keeps its
// header even without a match.
void CircleSearchTest::NoResults()
{
    const std::unique_ptr<GroupContentForm> page = OpenPage(circlestest::DemoFavos());
    QVERIFY(page);
    emit SignalForwarder::instance()->Search(QStringLiteral("无此内容"), false);
    SearchResultsPopupWidget* popup = page->search_popup();
    // With false as the signal's second argument the popup starts 80 pixels further right than the
    // 466 seen with true.
    QCOMPARE(popup->x(), 546);
    QCOMPARE(popup->height(), 48 + 76);
    QTRY_COMPARE(Count(popup, "activity_section_header_"), 1);
    QCOMPARE(popup->height(), 212);
    QCOMPARE(Count(popup, "group_section_header_"), 1);
}

void CircleSearchTest::EmptyKeywordClosesThePopup()
{
    const std::unique_ptr<GroupContentForm> page = OpenPage(circlestest::DemoFavos());
    QVERIFY(page);
    SignalForwarder* hub = SignalForwarder::instance();
    emit hub->Search(QStringLiteral("圈"), true);
    QPointer<SearchResultsPopupWidget> first = page->search_popup();
    QVERIFY(first);
    emit hub->Search(QString(), true);
    QVERIFY(!page->search_popup());
    // The page lets go of the popup at once, but the widget itself is destroyed later from the
    // event loop. The QPointer turns null only then, hence the wait.
    QTRY_VERIFY(!first);
    // The same keyword as before must open a new popup: closing has to forget the last keyword, or
    // the rule that a repeated keyword asks nothing would get in the way.
    emit hub->Search(QStringLiteral("圈"), true);
    QVERIFY(page->search_popup());
    QCOMPARE(page->search_popup()->keyword(), QStringLiteral("圈"));
    // Losing the focus closes it too.
    emit hub->CancelSearch();
    QVERIFY(!page->search_popup());
}

// Ten of the eleven circles match the keyword. The popup shows three of them, while a click on the
// section header hands all ten to the full list and closes the popup.
void CircleSearchTest::HeaderOpensTheFullList()
{
    QVector<VLFavo> favos;
    for (int i = 1; i <= 10; ++i) {
        favos.append(Favo(700 + i, QStringLiteral("兴趣圈%1").arg(i)));
    }
    favos.append(Favo(720, QStringLiteral("读书会")));
    const std::unique_ptr<GroupContentForm> page = OpenPage(favos);
    QVERIFY(page);
    SignalForwarder* hub = SignalForwarder::instance();
    emit hub->Search(QStringLiteral("兴趣"), true);
    QPointer<SearchResultsPopupWidget> popup = page->search_popup();
    QCOMPARE(Count(popup, "SearchResultsFavoItemWidget"), 3);
    // A spy records only what is emitted after it is made, so both are set up before the click.
    QSignalSpy show_list(hub, &SignalForwarder::ShowGroupSearchResultListForm);
    QSignalSpy hide_create(hub, &SignalForwarder::HideCreateGroupForm);
    auto* header =
        popup->findChild<SearchResultsSectionHeaderWidget*>(QStringLiteral("group_section_header_"));
    QTest::mouseClick(header, Qt::LeftButton);
    QCOMPARE(show_list.count(), 1);
    QCOMPARE(show_list.at(0).at(0).value<QVector<VLFavo>>().size(), 10);
    QCOMPARE(show_list.at(0).at(1).toString(), QStringLiteral("兴趣"));
    QCOMPARE(hide_create.count(), 1);
    QVERIFY(!page->search_popup());
    QTRY_VERIFY(!popup);

    // A circle row turns to that circle.
    emit hub->Search(QStringLiteral("读书"), true);
    QSignalSpy select(hub, &SignalForwarder::SelectFavo);
    QTest::mouseClick(
        page->search_popup()->findChild<QWidget*>(QStringLiteral("SearchResultsFavoItemWidget")),
        Qt::LeftButton);
    QCOMPARE(select.count(), 1);
    // 8720 is the favo's own id, 8000 + 720, so the signal carries the whole favo of the clicked
    // row.
    QCOMPARE(select.at(0).at(0).value<VLFavo>().id, 8720);
    QVERIFY(!page->search_popup());
}

// Clicking an activity row switches the page's feed to the search results; leaving the search mode
// and refreshing brings the feed back to an empty keyword.
void CircleSearchTest::ActivityRowShowsTheResults()
{
    const std::unique_ptr<GroupContentForm> page = OpenPage(circlestest::DemoFavos());
    QVERIFY(page);
    SignalForwarder* hub = SignalForwarder::instance();
    QSignalSpy results(hub, &SignalForwarder::ShowActivitySearchResults);
    emit hub->Search(QStringLiteral("AB卷"), true);
    SearchResultsPopupWidget* popup = page->search_popup();
    QTRY_COMPARE(Count(popup, "SearchResultsActivityItemWidget"), 1);
    // The popup's own request is dropped from the log, so the one found after the click must come
    // from the feed.
    platform_->ClearRequests();
    QTest::mouseClick(popup->findChild<QWidget*>(QStringLiteral("SearchResultsActivityItemWidget")),
                      Qt::LeftButton);
    QCOMPARE(results.count(), 1);
    QCOMPARE(results.at(0).at(0).toString(), QStringLiteral("AB卷"));
    // The page's feed now pages through the search results.
    QTRY_COMPARE(Keywords(platform_.get()), QStringList({"AB卷"}));
    QCOMPARE(page->paging().keyword(), QStringLiteral("AB卷"));
    page->QuitSearchActivityMode();
    page->OnRefreshButtonClicked();
    // The keyword isn't expected to be gone right after the refresh, so the check is retried until
    // it is.
    QTRY_VERIFY(page->paging().keyword().isEmpty());
}

// An empty expected text marks the row whose match lies in the part that is cut off; the test then
// checks the ellipsis instead of an exact string.
void CircleSearchTest::FavoRowHighlight_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    // Matching ignores case, but the name keeps its own letters: AB finds xaby and colours ab.
    QTest::newRow("another case") << "xaby"
                                  << "AB" << 400 << "x<font color=#249137>ab</font>y";
    // Name and match are escaped piece by piece, so only the font tag added for the colour acts as
    // markup in the rich text label.
    QTest::newRow("markup is text") << "<b>a&b</b>"
                                    << "a&b" << 400
                                    << "&lt;b&gt;<font color=#249137>a&amp;b</font>&lt;/b&gt;";
    QTest::newRow("match only in the cut part") << "课题研究核心素养导向的单元教学设计与实践"
                                                << "实践" << 300 << "";
}

void CircleSearchTest::FavoRowHighlight()
{
    QFETCH(QString, name);
    QFETCH(QString, keyword);
    QFETCH(int, width);
    QFETCH(QString, text);
    SearchResultsFavoItemWidget row(Favo(1, name), keyword);
    row.resize(width, 64);
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    QLabel* label = row.name_label();
    QCOMPARE(label->textFormat(), Qt::RichText);
    if (!text.isEmpty()) {
        QCOMPARE(label->text(), text);
        return;
    }
    // Cut with an ellipsis, and the ellipsis not coloured.
    QVERIFY2(label->text().endsWith(QChar(0x2026)), qPrintable(label->text()));
    QVERIFY(!label->text().contains(QLatin1String("<font")));
}

// The platform marks the match inside the text with its own tags. A complete mark is turned into
// the popup's green one, and everything else is escaped and shown as plain text.
void CircleSearchTest::ActivityRowHighlight_data()
{
    QTest::addColumn<QString>("matched");
    QTest::addColumn<QString>("text");
    QTest::newRow("marked") << R"(开<a><font color="#ff5b5b">教研</font></a>例会)"
                            << "开<font color=#249137>教研</font>例会";
    QTest::newRow("no mark") << "a < b & c"
                             << "a &lt; b &amp; c";
    // Without the closing tags this isn't a mark, so the opening tags appear literally and nothing
    // is coloured.
    QTest::newRow("broken mark") << R"(<a><font color="#ff5b5b">教研)"
                                 << R"(&lt;a&gt;&lt;font color=&quot;#ff5b5b&quot;&gt;教研)";
}

void CircleSearchTest::ActivityRowHighlight()
{
    QFETCH(QString, matched);
    QFETCH(QString, text);
    VLActivitySearchResult hit;
    hit.activity.author.name = QStringLiteral("林晓");
    hit.matched = matched;
    SearchResultsActivityItemWidget row(hit);
    row.resize(900, 64);
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    QCOMPARE(row.text_label()->text(), text);
}

// Takes one form through an empty result, a single row and three rows, so each call must also undo
// what the one before it showed.
void CircleSearchTest::ResultList()
{
    SearchGroupResultListForm form;
    form.resize(900, 700);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.OnShowGroupSearchResults({}, QStringLiteral("圈"));
    QVERIFY(form.empty_widget()->isVisible());
    QVERIFY(!form.list()->isVisible());
    QCOMPARE(form.empty_widget()->size(), QSize(900, 700));
    form.resize(1000, 720);
    // The empty widget must follow the form's size, not keep the size it had when first shown.
    QTRY_COMPARE(form.empty_widget()->size(), QSize(1000, 720));

    form.OnShowGroupSearchResults({Favo(1, QStringLiteral("教研室"))}, QStringLiteral("教研"));
    QVERIFY(!form.empty_widget()->isVisible());
    QVERIFY(form.list()->isVisible());
    auto* only = static_cast<SearchFavoItemWidget*>(form.list()->item_widget_list_.at(0));
    // A lone row is first and last at once, so it has both the top and the bottom rounded corners,
    // and no separator line.
    QVERIFY(only->styleSheet().contains(QLatin1String("border-top-left-radius: 8px;")));
    QVERIFY(only->styleSheet().contains(QLatin1String("border-bottom-left-radius: 8px;")));
    QVERIFY(only->separator_line()->isHidden());
    QCOMPARE(only->findChild<QLabel*>(QStringLiteral("name_label_"))->text(),
             QStringLiteral("<font color=#249137>教研</font>室"));
    QCOMPARE(only->findChild<QLabel*>(QStringLiteral("description_label_"))->text(),
             QStringLiteral("暂无简介"));

    // A second call replaces the rows; a click on any row turns to its circle.
    form.OnShowGroupSearchResults({Favo(2, QStringLiteral("圈二"), QStringLiteral("简介")),
                                   Favo(3, QStringLiteral("圈三")), Favo(4, QStringLiteral("圈四"))},
                                  QStringLiteral("圈"));
    // The old row may still be in the list right after the call, so the count is retried before
    // rows are taken by index.
    QTRY_COMPARE(form.list()->item_widget_list_.size(), 3);
    auto* first = static_cast<SearchFavoItemWidget*>(form.list()->item_widget_list_.at(0));
    auto* last = static_cast<SearchFavoItemWidget*>(form.list()->item_widget_list_.at(2));
    QVERIFY(!first->separator_line()->isHidden());
    QVERIFY(last->separator_line()->isHidden());
    QSignalSpy select(SignalForwarder::instance(), &SignalForwarder::SelectFavo);
    QTRY_VERIFY(last->isVisible());
    QTest::mouseClick(last, Qt::LeftButton);
    QCOMPARE(select.count(), 1);
    // Compares the circle's id, 4; the favo's own id would be 8004.
    QCOMPARE(select.at(0).at(0).value<VLFavo>().entity.id, 4);
}

// Covers the path the other tests skip, from key presses in the main window's search field to the
// popup. The popup is a child of the content widget here, so its position is relative to that
// area.
void CircleSearchTest::TopBarSearchOpensThePopup()
{
    mwtest::ClearListCache();
    std::unique_ptr<MainForm> window(mwtest::OpenDemoMainWindow());
    QVERIFY(window);
    GroupContentForm* page = window->content_widget()->group_content_form();
    QLineEdit* search = window->top_widget()->findChild<SearchBar*>()->line_edit();
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("ab"));
    // Laid over the content area under the search field, as wide as the field.
    QPointer<SearchResultsPopupWidget> popup = page->search_popup();
    QVERIFY(popup);
    QCOMPARE(popup->parentWidget(), window->content_widget());
    QCOMPARE(popup->pos(), QPoint(466, 0));
    QCOMPARE(popup->width(), window->width() - 466 - 486);
    QCOMPARE(popup->keyword(), QStringLiteral("ab"));
    QTRY_COMPARE(Count(popup, "activity_section_header_"), 1);
    // 教研室's "AB卷命题规范…" is found whatever the case.
    QCOMPARE(Count(popup, "SearchResultsActivityItemWidget"), 1);
    // Deleting the text closes it.
    search->clear();
    QVERIFY(!page->search_popup());
    QTRY_VERIFY(!popup);
    // Cleared while the window still exists; the unique_ptr deletes it at the end of the scope.
    WidgetAccessHelper::instance()->SetMainForm(nullptr);
}
