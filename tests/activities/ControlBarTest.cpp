/*
 * Clicks the like and comment buttons of a single ActivityControlForm and checks the requests, the
 * counts and the pixels that follow. Most tests script the platform's answer, make a bar with
 * ShownBar, click, and wait for the button to be enabled again, which is the sign that the answer
 * was handled. LikeRequests then tells what was sent. The look test goes another way: it draws a
 * style sheet button beside the bar's own and compares the two pictures. The scripted answers and
 * recorded requests are shared by the tests, so init clears them each time.
 */
#include "ControlBarTest.h"

#include "ActivitiesTestSupport.h"
#include "WidgetHelpers.h"
#include "activities/ActivityControlForm.h"
#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"

#include <QFontMetrics>
#include <QJsonObject>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString kLikePath = QStringLiteral("/kqactivity-like/");

// `liked` is the id of the user's like record and not a flag: 0 means not liked, and any other
// value is the id an unlike names in its path.
VLActivity Activity(int id, int likes, int liked, int comments = 0)
{
    VLActivity activity;
    activity.id = id;
    activity.likes = likes;
    activity.liked = liked;
    activity.comments = comments;
    return activity;
}

// A bar laid out as a card lays it out.
std::unique_ptr<ActivityControlForm> ShownBar(const VLActivity& activity)
{
    auto bar = std::make_unique<ActivityControlForm>(activity);
    bar->RefreshButtons();
    bar->resize(1176, 40);
    bar->show();
    return bar;
}

// Matching on the prefix catches both kinds of request: a like goes to /kqactivity-like/ itself,
// an unlike to a path below it such as /kqactivity-like/77/.
QList<vltest::ReceivedRequest> LikeRequests()
{
    QList<vltest::ReceivedRequest> likes;
    for (const vltest::ReceivedRequest& request : activitytest::Prepare()->Requests()) {
        if (request.path.startsWith(kLikePath))
            likes.append(request);
    }
    return likes;
}

// The button as the bar's style sheets drew it.
QRadioButton* SheetButton(bool like, QWidget* parent)
{
    auto* button = new QRadioButton(parent);
    button->setFixedHeight(40);
    // Radio buttons under one parent normally exclude each other, and a checked one cannot be
    // unchecked by a click. Turning this off leaves each button's state to the test.
    button->setAutoExclusive(false);
    if (like) {
        QFont font(kUiFontFamily);
        font.setPixelSize(14);
        button->setFont(font);
        button->setStyleSheet(
            QStringLiteral(
                "QRadioButton{color:#738DBA;spacing:0px;}QRadioButton:checked{color:#216AE9;spacing:0px;}"
                "QRadioButton::indicator{width: 40px;height: 40px;}"
                "QRadioButton::indicator:unchecked{image:url(") +
            kImgLike + QStringLiteral(");}QRadioButton::indicator:unchecked:hover{image:url(") +
            kImgLikeHover + QStringLiteral(");}QRadioButton::indicator:checked{image:url(") + kImgLiked +
            QStringLiteral(");}"));
    } else {
        button->setStyleSheet(QStringLiteral("QRadioButton{font-family:") + kUiFontFamily +
                              QStringLiteral(";color:#738DBA;font-size:14px;spacing:0px;}"
                                             "QRadioButton::indicator{width:40px;height:40px;}"
                                             "QRadioButton::indicator:unchecked{image:url(") +
                              kImgComment + QStringLiteral(");}QRadioButton::indicator:checked{image:url(") +
                              kImgComment + QStringLiteral(");}QRadioButton::indicator:hover{image:url(") +
                              kImgCommentHover + QStringLiteral(");}"));
    }
    return button;
}

// Grabbing through the parent brings in the background behind the button's transparent parts.
// RGB32 then drops the alpha channel, so only the colours count in a comparison.
QImage Picture(QWidget* button)
{
    return button->parentWidget()->grab(button->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

void ControlBarTest::initTestCase()
{
    // When this fails, Qt Test skips the test functions, so the others may use Prepare() without
    // checking it.
    QVERIFY(activitytest::Prepare());
}

void ControlBarTest::init()
{
    activitytest::Prepare()->ClearReplies();
    activitytest::Prepare()->ClearRequests();
}

void ControlBarTest::LikeThenUnlike()
{
    vltest::FakePlatform* platform = activitytest::Prepare();
    // The id in this answer must come back in the next request: the like is stored as 77, and the
    // unlike is answered only at /kqactivity-like/77/.
    platform->SetJsonReply(QStringLiteral("POST"), kLikePath, 201, QJsonObject{{QStringLiteral("id"), 77}});
    platform->SetReply(QStringLiteral("DELETE"), kLikePath + QStringLiteral("77/"), 204, QByteArray());
    auto bar = ShownBar(Activity(9101, 0, 0));
    QRadioButton* like = bar->like_button();
    QCOMPARE(like->text(), QString::fromUtf8("赞"));
    QVERIFY(!like->isChecked());

    QTest::mouseClick(like, Qt::LeftButton);
    QTRY_COMPARE(like->text(), QStringLiteral("(1)"));
    QVERIFY(like->isChecked());
    // The second click needs an enabled button, as a disabled one takes no clicks. The text alone
    // does not show that the button is ready.
    QTRY_VERIFY(like->isEnabled());
    QCOMPARE(bar->activity().liked, 77);
    QList<vltest::ReceivedRequest> requests = LikeRequests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.at(0).method, QStringLiteral("POST"));
    QCOMPARE(requests.at(0).body, QByteArray("activity=9101"));
    QCOMPARE(requests.at(0).headers.value(QStringLiteral("content-type")),
             QStringLiteral("application/x-www-form-urlencoded"));

    QTest::mouseClick(like, Qt::LeftButton);
    // At a count of 0 the button shows the word again instead of "(0)".
    QTRY_COMPARE(like->text(), QString::fromUtf8("赞"));
    QVERIFY(!like->isChecked());
    QTRY_VERIFY(like->isEnabled());
    requests = LikeRequests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.at(1).method, QStringLiteral("DELETE"));
    QCOMPARE(requests.at(1).path, QStringLiteral("/kqactivity-like/77/"));
    QCOMPARE(bar->activity().liked, 0);
    QCOMPARE(bar->activity().likes, 0);
}

void ControlBarTest::RefusedLikeChangesNothing_data()
{
    QTest::addColumn<bool>("liked_before");
    QTest::addColumn<int>("status");
    QTest::newRow("like answered 200") << false << 200;
    QTest::newRow("like answered 400") << false << 400;
    QTest::newRow("like answered 500") << false << 500;
    // 2010 is no HTTP status but this table's mark for a 201 whose body has no id. The test turns
    // it into status 201 with an empty object.
    QTest::newRow("like answered 201 without an id") << false << 2010;
    QTest::newRow("unlike answered 200") << true << 200;
    QTest::newRow("unlike answered 404") << true << 404;
}

void ControlBarTest::RefusedLikeChangesNothing()
{
    QFETCH(bool, liked_before);
    QFETCH(int, status);
    vltest::FakePlatform* platform = activitytest::Prepare();
    const QJsonObject body = status == 2010 ? QJsonObject{} : QJsonObject{{QStringLiteral("id"), 78}};
    // An unlike is scripted under the like id 55 that the bar starts with, a like under the bare
    // path. Only the one the click will send gets an answer.
    if (liked_before)
        platform->SetJsonReply(QStringLiteral("DELETE"), kLikePath + QStringLiteral("55/"), status, body);
    else
        platform->SetJsonReply(QStringLiteral("POST"), kLikePath, status == 2010 ? 201 : status, body);
    auto bar = ShownBar(Activity(9101, 3, liked_before ? 55 : 0));
    QRadioButton* like = bar->like_button();
    const QString text = like->text();
    QCOMPARE(text, QStringLiteral("(3)"));

    QTest::mouseClick(like, Qt::LeftButton);
    // The button is disabled as soon as it is clicked. Checking that first gives the next wait its
    // meaning: enabled again means the refusal has been handled.
    QVERIFY(!like->isEnabled());
    QTRY_VERIFY(like->isEnabled());
    QCOMPARE(LikeRequests().size(), 1);
    QCOMPARE(like->text(), text);
    QCOMPARE(like->isChecked(), liked_before);
    // The old like id has to survive a refused unlike, or the next unlike would have no record to
    // name.
    QCOMPARE(bar->activity().liked, liked_before ? 55 : 0);
    QCOMPARE(bar->activity().likes, 3);
}

void ControlBarTest::StartsLikedAndUnlikesByLikeId()
{
    // The demo user liked 9101 before: the platform's own like record.
    const VLActivity activity = activitytest::FetchActivity(9101);
    QVERIFY(activity.liked != 0);
    // With the two ids different, the path check further down can tell an unlike by like id from
    // one by activity id.
    QVERIFY(activity.liked != activity.id);
    auto bar = ShownBar(activity);
    QVERIFY(bar->like_button()->isChecked());
    QCOMPARE(bar->like_button()->text(), QStringLiteral("(%1)").arg(activity.likes));

    QTest::mouseClick(bar->like_button(), Qt::LeftButton);
    // Both conditions stand in one wait, because the next click needs the unlike shown and the
    // button enabled.
    QTRY_VERIFY(!bar->like_button()->isChecked() && bar->like_button()->isEnabled());
    QCOMPARE(LikeRequests().first().path, QStringLiteral("/kqactivity-like/%1/").arg(activity.liked));
    QCOMPARE(bar->like_button()->text(), QStringLiteral("(%1)").arg(activity.likes - 1));
    // And liked again, with the platform's new like record.
    QTest::mouseClick(bar->like_button(), Qt::LeftButton);
    QTRY_VERIFY(bar->like_button()->isChecked() && bar->like_button()->isEnabled());
    QCOMPARE(bar->like_button()->text(), QStringLiteral("(%1)").arg(activity.likes));
    // Fetching the activity again shows that the bar holds the id the platform stored for the
    // second like, not the one it started with.
    QCOMPARE(activitytest::FetchActivity(9101).liked, bar->activity().liked);
}

void ControlBarTest::CountsAndWidths_data()
{
    QTest::addColumn<int>("likes");
    QTest::addColumn<int>("comments");
    QTest::addColumn<QString>("like_text");
    QTest::addColumn<QString>("comment_text");
    QTest::newRow("none") << 0 << 0 << QString::fromUtf8("赞") << QString::fromUtf8("评论");
    QTest::newRow("some") << 5 << 12 << QStringLiteral("(5)") << QStringLiteral("(12)");
    QTest::newRow("many") << 1024 << 100 << QStringLiteral("(1024)") << QStringLiteral("(100)");
}

void ControlBarTest::CountsAndWidths()
{
    QFETCH(int, likes);
    QFETCH(int, comments);
    QFETCH(QString, like_text);
    QFETCH(QString, comment_text);
    auto bar = ShownBar(Activity(1, likes, 0, comments));
    for (QRadioButton* button : {bar->like_button(), bar->comment_button()}) {
        const QString expected = button == bar->like_button() ? like_text : comment_text;
        QCOMPARE(button->text(), expected);
        // The width is the 40 px picture plus the text's own advance, with no space between. It
        // has to follow the text, as "(1024)" is wider than "(5)".
        QCOMPARE(button->width(), button->fontMetrics().horizontalAdvance(expected) + 40);
    }
    // Both sit at the bar's right end, 64 px in.
    QTRY_COMPARE(bar->comment_button()->geometry().right() + 1, bar->width() - 64);
    // Going back to zero comments brings the word back, also on a bar that showed a number before.
    bar->UpdateCommentCount(0);
    QCOMPARE(bar->comment_button()->text(), QString::fromUtf8("评论"));
}

void ControlBarTest::OneRequestAtATime()
{
    vltest::FakePlatform* platform = activitytest::Prepare();
    platform->SetReply(QStringLiteral("POST"), kLikePath, 201, QByteArray("{\"id\":79}"),
                       {{QStringLiteral("Content-Type"), QStringLiteral("application/json")}}, 500);
    auto bar = ShownBar(Activity(9101, 0, 0));
    QTest::mouseClick(bar->like_button(), Qt::LeftButton);
    // The first click has disabled the button while its like is unanswered, so this one must
    // neither send a request nor count. One request and "(1)" at the end show both.
    QTest::mouseClick(bar->like_button(), Qt::LeftButton);
    QTRY_VERIFY(bar->like_button()->isEnabled());
    QCOMPARE(LikeRequests().size(), 1);
    QCOMPARE(bar->like_button()->text(), QStringLiteral("(1)"));
}

// Two buttons, two counts and three places make twelve rows. The counts 0 and 12 give a word and a
// number as text, so the right end is tried at different widths.
void ControlBarTest::WholeButtonTakesTheClick_data()
{
    QTest::addColumn<bool>("like");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("where");
    for (const bool like : {true, false}) {
        for (const int count : {0, 12}) {
            for (const char* where : {"picture top left", "picture bottom right", "text right end"}) {
                QTest::addRow("%s %d, %s", like ? "like" : "comment", count, where)
                    << like << count << QString::fromLatin1(where);
            }
        }
    }
}

void ControlBarTest::WholeButtonTakesTheClick()
{
    QFETCH(bool, like);
    QFETCH(int, count);
    QFETCH(QString, where);
    activitytest::Prepare()->SetJsonReply(QStringLiteral("POST"), kLikePath, 201,
                                          QJsonObject{{QStringLiteral("id"), 80}});
    // The count goes to the button under test and the other one gets 0, so a click handled by the
    // wrong button would show a wrong text.
    auto bar = ShownBar(Activity(9101, like ? count : 0, 0, like ? 0 : count));
    QVERIFY(QTest::qWaitForWindowExposed(bar.get()));
    QRadioButton* button = like ? bar->like_button() : bar->comment_button();
    // The picture fills the first 40 x 40 px, so its corners are (0, 0) and (39, 39). The last
    // column of the text is width - 1, taken at half the height.
    const QPoint point = where == QLatin1String("picture top left")       ? QPoint(0, 0)
                         : where == QLatin1String("picture bottom right") ? QPoint(39, 39)
                                                                          : QPoint(button->width() - 1, 20);
    QSignalSpy comment_clicks(bar.get(), &ActivityControlForm::CommentButtonClicked);

    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, point);
    QVERIFY(button->isChecked());
    if (like) {
        QTRY_COMPARE(LikeRequests().size(), 1);
        // The like adds one to the count it began with: 0 becomes "(1)" and 12 becomes "(13)".
        QTRY_COMPARE(bar->like_button()->text(), QStringLiteral("(%1)").arg(count + 1));
        QVERIFY(comment_clicks.isEmpty());
    } else {
        QCOMPARE(comment_clicks.size(), 1);
        // The signal carries the button's new checked state, which is true after the first click
        // on an unchecked button.
        QCOMPARE(comment_clicks.first().first().toBool(), true);
        QVERIFY(LikeRequests().isEmpty());
    }
}

void ControlBarTest::LooksAsItsSheets_data()
{
    QTest::addColumn<bool>("like");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<bool>("enabled");
    for (const bool like : {true, false}) {
        for (const int count : {0, 12}) {
            for (const bool checked : {false, true}) {
                for (const bool hovered : {false, true}) {
                    // Each button gets eight rows here, from two counts, checked or not and
                    // hovered or not. With its waiting row below that makes nine, eighteen in all.
                    QTest::addRow("%s %d%s%s", like ? "like" : "comment", count, checked ? " checked" : "",
                                  hovered ? " under the pointer" : "")
                        << like << count << checked << hovered << true;
                }
            }
        }
        // A button waiting for the server is checked and disabled, the state a like is in between
        // the click and the answer.
        QTest::addRow("%s waiting", like ? "like" : "comment") << like << 3 << true << false << false;
    }
}

void ControlBarTest::LooksAsItsSheets()
{
    QFETCH(bool, like);
    QFETCH(int, count);
    QFETCH(bool, checked);
    QFETCH(bool, hovered);
    QFETCH(bool, enabled);
    const std::unique_ptr<ActivityControlForm> bar =
        ShownBar(Activity(1, like ? count : 0, 0, like ? 0 : count));
    QVERIFY(QTest::qWaitForWindowExposed(bar.get()));
    QRadioButton* painted = like ? bar->like_button() : bar->comment_button();
    // The reference is a child of the same bar, so both buttons lie on the same background and
    // differ only in how they are drawn.
    QRadioButton* sheet = SheetButton(like, bar.get());
    sheet->setText(painted->text());
    // The reference takes over the painted button's text and width, so that the pictures have
    // equal sizes. It sits at the bar's left end, clear of the bar's own buttons at the right.
    sheet->setFixedWidth(painted->width());
    sheet->move(0, 0);
    sheet->show();
    // Both buttons go through the same steps in the same order, so a difference in the pictures
    // comes from the drawing and not from the state.
    for (QRadioButton* button : {painted, sheet}) {
        button->setChecked(checked);
        button->setEnabled(enabled);
        if (hovered)
            vltest::PointAt(button);
    }
    QCOMPARE(Picture(painted), Picture(sheet));
}
