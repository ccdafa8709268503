/*
 * Checks activity cards: the parts built from a record, the exact height as text folds and the
 * comment panel opens, the time, the menu, deletion, and a card outside a feed. Records are built
 * by hand or fetched from the local platform, then put into a FeedWindow that lives as long as the
 * test function. initTestCase starts the platform, and init clears canned replies, logged requests
 * and message box answers before each function and data row, so counts start from zero. Heights
 * are often compared with QTRY macros because layouts settle in the event loop.
 */
#include "ActivityCardTest.h"

#include "ActivitiesTestSupport.h"
#include "activities/ActivityCommentForm.h"
#include "activities/ActivityControlForm.h"
#include "activities/ActivityDocumentDisplayForm.h"
#include "activities/ActivityImageWidget.h"
#include "activities/ActivityItemWidget.h"
#include "activities/ActivityTextLabel.h"
#include "activities/ActivityVideoMeetingWidget.h"
#include "activities/ActivityVideoWidget.h"
#include "activities/ActivityVoicePlayerForm.h"
#include "activities/ActivityVoiceReportWidget.h"
#include "common/SignalForwarder.h"
#include "network/NetworkManager.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/VLPopupMenu.h"
#include "widgets/list/ListForm.h"

#include <QCheckBox>
#include <QJsonDocument>
#include <QLabel>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTimeZone>
#include <QVBoxLayout>

using activitytest::FeedWindow;

namespace {

// Shown in place of the activity's own words for the kinds the card does not render.
const QString kUnsupported = QString::fromUtf8("当前版本暂不支持查看此类型动态，请通过手机Velora查看");

// Text that does not parse gives an empty object and no error, so a typo in a row shows up as a
// wrong type or part.
QJsonObject Json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// What media part a card built.
QString MediaOf(const ActivityItemWidget* card)
{
    // The first part found names the result, so a card that built two kinds would be reported by
    // the earlier one. Images are counted by the buttons inside their widget.
    if (card->image_widget())
        return QStringLiteral("images:%1").arg(card->image_widget()->findChildren<QPushButton*>().size());
    if (!card->document_widgets().isEmpty())
        return QStringLiteral("documents:%1").arg(card->document_widgets().size());
    if (card->voice_player())
        return QStringLiteral("voice");
    if (card->video_widget())
        return QStringLiteral("video");
    if (card->report_widget())
        return QStringLiteral("report");
    if (card->meeting_widget())
        return QStringLiteral("meeting");
    return QStringLiteral("none");
}

// The bottom of a part in card coordinates.
int BottomOf(const QWidget* part, const QWidget* card)
{
    // Maps the point just past the part's last row: a part at y 100 that is 40 high gives 140. The
    // result therefore equals the card's height when the part touches its lower edge.
    return part->mapTo(card, QPoint(0, part->height())).y();
}

// Gives the label short lines and a document margin that make its document
// `height` high (laid out in whole pixels); false when nothing does. Short
// lines keep their breaks whatever the margin.
bool FitDocument(ActivityTextLabel* label, int height)
{
    // The margin counts at both top and bottom, so a step of 0.25 adds half a pixel and no whole
    // height is stepped over. When even a margin near 60 does not reach the height, another line
    // is added and the margin starts from 0 again. On success the label keeps the text and margin
    // that fitted.
    for (int lines = 3; lines <= 8; ++lines) {
        QStringList text;
        for (int i = 1; i <= lines; ++i)
            text << QString::fromUtf8("第%1行").arg(i);
        label->setPlainText(text.join(QLatin1Char('\n')));
        for (qreal margin = 0; margin < 60; margin += 0.25) {
            label->document()->setDocumentMargin(margin);
            if (label->DocumentHeight() == height)
                return true;
        }
    }
    return false;
}

// Counts what reached the platform since init cleared the log, so a test can tell a request that
// was never sent from one that was refused.
int DeleteRequests(int activity_id)
{
    int count = 0;
    for (const vltest::ReceivedRequest& request :
         activitytest::Prepare()->Requests(QStringLiteral("/kqactivity-list/%1/").arg(activity_id))) {
        if (request.method == QLatin1String("DELETE"))
            ++count;
    }
    return count;
}

}  // namespace

// When this fails, Qt Test runs none of the test functions, so they can use Prepare() without
// checking for null.
void ActivityCardTest::initTestCase()
{
    QVERIFY(activitytest::Prepare());
}

void ActivityCardTest::init()
{
    // The platform and the message box seam are shared by all tests. A canned reply, a logged
    // request or an unused answer left by one row would otherwise decide the outcome of the next.
    activitytest::Prepare()->ClearReplies();
    activitytest::Prepare()->ClearRequests();
    MessageBoxForm::ResetSeam();
}

void ActivityCardTest::EveryKindRenders_data()
{
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("media");
    QTest::addColumn<QString>("text");

    const char* author = R"("author": {"id": 1002, "alias": "张伟", "nickname": "张伟", "portrait_qc": ""})";
    // AUTHOR in a body is a bare placeholder, not valid JSON, and has to be replaced before
    // parsing. The body is taken by value, so the replacement works on a copy. Each row gives the
    // record's expected type, the MediaOf result and the text, where an empty text means that no
    // label is built.
    auto row = [author](const char* name, QByteArray body, int type, const char* media, QString text) {
        body.replace("AUTHOR", author);
        QTest::newRow(name) << Json(body.constData()) << type << QString::fromLatin1(media) << text;
    };
    row("0 words", R"({"id": 1, "group": 302, AUTHOR, "type": "default", "words": "早读打卡", "images": []})",
        0, "none", QString::fromUtf8("早读打卡"));
    row("0 without words", R"({"id": 2, "group": 302, AUTHOR, "type": "default", "words": ""})", 0, "none",
        QString());
    // The JSON type "default" covers two record types: without images, as in the rows above, it is
    // 0, and with at least one image it is 1.
    row("1 one image",
        R"({"id": 3, "group": 302, AUTHOR, "type": "default", "words": "照片",
            "images": [{"url": "https://127.0.0.1/a.png", "url_qc": "https://127.0.0.1/a.png", "sequence": 1}]})",
        1, "images:1", QString::fromUtf8("照片"));
    row("1 four images",
        R"({"id": 4, "group": 302, AUTHOR, "type": "default", "words": "",
            "images": [{"url_qc": "https://127.0.0.1/1.png"}, {"url_qc": "https://127.0.0.1/2.png"},
                       {"url_qc": "https://127.0.0.1/3.png"}, {"url_qc": "https://127.0.0.1/4.png"}]})",
        1, "images:4", QString());
    row("2 two documents",
        R"({"id": 5, "group": 302, AUTHOR, "type": "file", "words": "资料",
            "files": [{"id": 51, "name": "a.pdf", "size": 10, "url": "https://127.0.0.1/a.pdf"},
                      {"id": 52, "name": "b.xlsx", "size": 20, "url": "https://127.0.0.1/b.xlsx"}]})",
        2, "documents:2", QString::fromUtf8("资料"));
    row("3 voice",
        R"({"id": 6, "group": 302, AUTHOR, "type": "audio", "words": "朗读",
            "audios": [{"id": 61, "url": "https://127.0.0.1/v.m4a", "time_len": 75}]})",
        3, "voice", QString::fromUtf8("朗读"));
    // The record keeps type 3 although it has no clip, and the card then builds no player but
    // still shows the words.
    row("3 voice without clips",
        R"({"id": 7, "group": 302, AUTHOR, "type": "audio", "words": "朗读", "audios": []})", 3, "none",
        QString::fromUtf8("朗读"));
    row("4 video",
        R"({"id": 8, "group": 302, AUTHOR, "type": "video", "words": "",
            "video": {"id": 81, "url": "https://127.0.0.1/v.mp4", "time_len": 3}})",
        4, "video", QString());
    row("5 report",
        R"({"id": 9, "group": 302, AUTHOR, "type": "survey", "words": "报告",
            "survey": {"id": 9, "type": 0, "file": {"id": 91, "name": "r.pdf", "size": 1, "url": "https://127.0.0.1/r.pdf"}}})",
        5, "report", QString::fromUtf8("报告"));
    row("6 meeting",
        R"({"id": 10, "group": 302, AUTHOR, "type": "meeting", "words": "例会", "meeting": {"name": "周例会"}})",
        6, "meeting", QString::fromUtf8("例会"));
    // From here to the shared vote the notice replaces the words, and it appears even where the
    // words are empty, as for the inner link.
    row("7 vote", R"({"id": 11, "group": 302, AUTHOR, "type": "vote", "words": "投票"})", 7, "none",
        kUnsupported);
    row("8 red packet", R"({"id": 12, "group": 302, AUTHOR, "type": "red_packet", "words": "红包"})", 8,
        "none", kUnsupported);
    row("9 inner link",
        R"({"id": 13, "group": 302, AUTHOR, "type": "inner_link", "words": "",
            "inner_link": {"type": 1, "target": {"id": 301, "name": "教研室"}}})",
        9, "none", kUnsupported);
    row("10 shared vote",
        R"({"id": 14, "group": 302, AUTHOR, "type": "share", "words": "来投票",
            "share": {"activity": {"id": 11, "type": "vote", "words": "投票"}}})",
        10, "none", kUnsupported);
    // A share of a kind the card can render takes the type and media of the inner activity, here 1
    // and two images, and joins both texts with " // ". The shared vote above keeps type 10 and
    // gets the notice.
    row("shared images",
        R"({"id": 15, "group": 302, AUTHOR, "type": "share", "words": "转发",
            "share": {"activity": {"id": 3, "type": "default", "words": "照片",
                                   "images": [{"url_qc": "https://127.0.0.1/a.png"}, {"url_qc": "https://127.0.0.1/b.png"}]}}})",
        1, "images:2", QString::fromUtf8("转发 // 照片"));
    row("shared report",
        R"({"id": 16, "group": 311, AUTHOR, "type": "share", "words": "值得一听",
            "share": {"activity": {"id": 9, "type": "survey", "words": "报告",
                                   "survey": {"id": 9, "file": {"id": 91, "name": "r.pdf", "url": "https://127.0.0.1/r.pdf"}}}}})",
        5, "report", QString::fromUtf8("值得一听 // 报告"));
}

void ActivityCardTest::EveryKindRenders()
{
    QFETCH(QJsonObject, json);
    QFETCH(int, type);
    QFETCH(QString, media);
    QFETCH(QString, text);
    // The record's own URLs lead nowhere: the platform answers them with 404.
    activitytest::Prepare()->SetJsonReply(QStringLiteral("*"), QStringLiteral("/kqactivity-join-meeting/"),
                                          404, QJsonObject());
    const VLActivity activity = activitytest::ActivityFrom(json);
    // Checked before the card is made, so a wrong type is reported as a fault of the record and
    // not of the card.
    QCOMPARE(activity.type, type);

    FeedWindow feed;
    ActivityItemWidget* card = feed.Add(activity);
    QCOMPARE(MediaOf(card), media);
    // No words must mean no label at all: an empty one would still add its height and a 16 px gap
    // to the card.
    if (text.isEmpty()) {
        QVERIFY(!card->text_label());
    } else {
        QVERIFY(card->text_label());
        QCOMPARE(card->text_label()->toPlainText(), text);
    }
    QCOMPARE(card->name_label()->text(), QString::fromUtf8("张伟"));
    QVERIFY(card->control_form()->isVisible());
    QVERIFY(card->bottom_rule()->isVisible());
    // Every part lies within the card, the bottom rule last.
    QTRY_COMPARE(BottomOf(card->bottom_rule(), card), card->height());
    if (type == 0 && text.isEmpty()) {
        // Header, bar and rule only: 104 before the bar.
        QCOMPARE(card->height(), 104 + 40 + 18);
    }
    // The feed and its card are destroyed on return, so the replies they own are handled first.
    QVERIFY(activitytest::WaitForReplies(card));
}

// Tests both sides of the fold limit, 192 and 193 px, by changing the label's document directly
// and then asking the card to lay itself out again.
void ActivityCardTest::TextFoldsAboveTheThreshold()
{
    VLActivity activity;
    activity.id = 42;
    activity.group = 302;
    // Any words will do, but they must not be empty, or the card would have no label to fit.
    activity.words = QStringLiteral("...");
    FeedWindow feed;
    ActivityItemWidget* card = feed.Add(activity);
    ActivityTextLabel* label = card->text_label();

    QVERIFY(FitDocument(label, 192));
    card->UpdateActivityFormSize();
    QVERIFY(card->full_text_row()->isHidden());
    QCOMPARE(label->height(), 192);
    // The text adds its own height and a gap of 16: 104 + 192 + 16 + 40 + 18 = 370.
    QCOMPARE(card->height(), 104 + 192 + 16 + 40 + 18);

    QVERIFY(FitDocument(label, 193));
    card->UpdateActivityFormSize();
    QVERIFY(!card->full_text_row()->isHidden());
    // Checked means folded; the button then offers the full text.
    QVERIFY(card->full_text_button()->isChecked());
    QCOMPARE(card->full_text_button()->text(), QString::fromUtf8("全文"));
    QCOMPARE(label->height(), ActivityItemWidget::kFoldedTextHeight);
    // Folding brings in the 32 px toggle row and cuts the text to 125, which makes 335. One more
    // pixel of text thus shortens the card from 370 to 335.
    QCOMPARE(card->height(), 104 + 32 + 125 + 16 + 40 + 18);
    QTRY_COMPARE(BottomOf(card->bottom_rule(), card), card->height());

    // Short again (a wider window): the toggle goes.
    QVERIFY(FitDocument(label, 150));
    card->UpdateActivityFormSize();
    QVERIFY(card->full_text_row()->isHidden());
    QCOMPARE(label->height(), 150);
}

// Clicks the toggle twice and checks that the card returns to its folded height, and that each
// direction emits its own scroll signal with the activity's id.
void ActivityCardTest::UnfoldAndFoldAgain()
{
    const VLActivity activity = activitytest::FetchActivity(9102);  // the long plan
    FeedWindow feed;
    ActivityItemWidget* card = feed.Add(activity);
    QTRY_VERIFY(card->full_text_row()->isVisible());
    const int full = card->text_label()->DocumentHeight();
    // Without this the demo text could be too short to fold, and the checks below would say
    // nothing.
    QVERIFY(full > ActivityItemWidget::kFoldThreshold);
    QCOMPARE(card->text_label()->height(), 125);
    // Folded, the text ends on a whole line: no line is cut through.
    const int shown = card->text_label()->viewport()->height();
    // The viewport is smaller than the label by less than one line. With a line spacing of 20 px,
    // for example, a viewport of 120 passes, as the 5 px left over could not hold another line.
    QVERIFY2(shown < 125 && 125 - shown < card->text_label()->fontMetrics().lineSpacing(),
             qPrintable(QString::number(shown)));
    const int folded = card->height();

    // The spies must exist before the first click. Unfolding emits the store signal and not the
    // load signal; folding again emits the load signal.
    QSignalSpy stores(SignalForwarder::instance(), &SignalForwarder::StoreActivityFormScrollValue);
    QSignalSpy loads(SignalForwarder::instance(), &SignalForwarder::LoadActivityFormScrollValue);
    QTest::mouseClick(card->full_text_button(), Qt::LeftButton);
    QCOMPARE(card->full_text_button()->text(), QString::fromUtf8("收起"));
    QCOMPARE(card->text_label()->height(), full);
    QCOMPARE(card->text_label()->viewport()->height(), full);
    // The toggle row stays in both states, so the height changes by the text alone: a full text of
    // 400 px would make the card 275 higher.
    QCOMPARE(card->height(), folded + full - 125);
    QCOMPARE(stores.size(), 1);
    QCOMPARE(stores.at(0).at(0).toInt(), 9102);
    QCOMPARE(loads.size(), 0);

    QTest::mouseClick(card->full_text_button(), Qt::LeftButton);
    QCOMPARE(card->full_text_button()->text(), QString::fromUtf8("全文"));
    QCOMPARE(card->height(), folded);
    QCOMPARE(loads.size(), 1);
    QCOMPARE(loads.at(0).at(0).toInt(), 9102);
}

void ActivityCardTest::OtherUsersWordsStayText()
{
    VLActivity activity;
    activity.id = 43;
    activity.author.alias = QStringLiteral("<b>Mallory</b>");
    activity.words =
        QStringLiteral("<img src=\"file:///etc/hostname\"><a href=\"https://evil.example/\">click</a>");
    FeedWindow feed;
    ActivityItemWidget* card = feed.Add(activity);
    // Had the label read the words as HTML, its plain text would have lost the tags and kept
    // little more than "click". Equality with the source shows that nothing was interpreted.
    QCOMPARE(card->text_label()->toPlainText(), activity.words);
    QCOMPARE(card->name_label()->text(), activity.author.alias);
    QCOMPARE(card->name_label()->textFormat(), Qt::PlainText);
    // Not even markup that reached the label loads a resource.
    QVERIFY(!card->text_label()
                 ->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("file:///etc/hostname")))
                 .isValid());
}

void ActivityCardTest::HeightIsExact_data()
{
    QTest::addColumn<int>("activity_id");
    QTest::newRow("words") << 9101;
    QTest::newRow("long words") << 9102;
    QTest::newRow("four images") << 9103;
    QTest::newRow("nine images") << 9104;
    QTest::newRow("documents") << 9105;
    QTest::newRow("voice") << 9106;
    QTest::newRow("video") << 9107;
    QTest::newRow("report") << 9108;
    QTest::newRow("meeting") << 9109;
    QTest::newRow("vote") << 9111;
    QTest::newRow("shared images") << 9114;
}

// Measures a card closed, with its comment panel open, and closed again, for demo activities with
// different parts. The height must be the sum of the parts each time, and closing must bring back
// the first value.
void ActivityCardTest::HeightIsExact()
{
    QFETCH(int, activity_id);
    const VLActivity activity = activitytest::FetchActivity(activity_id);
    // A failed fetch gives id 0 and stops the test here, before it measures an empty card.
    QCOMPARE(activity.id, activity_id);
    FeedWindow feed;
    ActivityItemWidget* card = feed.Add(activity);
    QTRY_COMPARE(BottomOf(card->bottom_rule(), card), card->height());
    const int closed = card->height();
    // The bar sits right above its 16 px and the rule.
    QCOMPARE(BottomOf(card->control_form(), card) + 16 + 1, closed);
    // Each document adds its height and a gap of 16, and so does the text if there is one. A text
    // of 20 px and two documents of 60 give 104 + 36 + 152 + 40 + 18 = 350.
    if (!card->document_widgets().isEmpty()) {
        int documents = 0;
        for (const ActivityDocumentDisplayForm* document : card->document_widgets())
            documents += document->height() + 16;
        const int text = card->text_label() ? card->text_label()->height() + 16 : 0;
        QCOMPARE(closed, 104 + text + documents + 40 + 18);
    }

    QTest::mouseClick(card->control_form()->comment_button(), Qt::LeftButton);
    ActivityCommentForm* panel = card->comment_form();
    QVERIFY(panel);
    // The rows come with the reply and change the panel's height, so nothing is measured before it
    // has been handled.
    QVERIFY(activitytest::WaitForReplies(panel));
    QTRY_COMPARE(card->height(), closed + panel->height());
    // The open panel takes the bar's place as the last part above the 16 px and the rule.
    QTRY_COMPARE(BottomOf(panel, card) + 16 + 1, card->height());
    QCOMPARE(BottomOf(card->bottom_rule(), card), card->height());
    // The panel first shows at most ten comments: an activity with 23 gets 10 rows, one with 4
    // gets 4.
    QCOMPARE(panel->comment_rows().size(), qMin(10, activity.comments));

    // Closes the panel from its own check box, which must also release the comment button in the
    // bar. The panel may be gone after this click, so the checks below go through the card.
    panel->close_check_box()->click();
    QVERIFY(!card->comment_form());
    QVERIFY(!card->control_form()->comment_button()->isChecked());
    QTRY_COMPARE(card->height(), closed);
    QTRY_COMPARE(BottomOf(card->bottom_rule(), card), closed);
}

void ActivityCardTest::TimeOfPosting_data()
{
    QTest::addColumn<QDateTime>("posted");
    QTest::addColumn<QString>("text");
    // The years follow today's date, so the rows hold whenever the test is run.
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime this_year(QDate(now.date().year(), 1, 2), QTime(8, 5));
    // The last minute of a year also tests the conversion. On a machine set to UTC it is written
    // as 07:59 on 1 January at +08:00, so a card that took the year from the string would choose
    // the form without a year.
    const QDateTime last_year(QDate(now.date().year() - 1, 12, 31), QTime(23, 59));
    QTest::newRow("this year") << this_year << this_year.toString(QString::fromUtf8("MM月dd日 hh:mm"));
    QTest::newRow("an earlier year") << last_year
                                     << last_year.toString(QString::fromUtf8("yyyy年MM月dd日 hh:mm"));
}

void ActivityCardTest::TimeOfPosting()
{
    QFETCH(QDateTime, posted);
    QFETCH(QString, text);
    VLActivity activity;
    activity.id = 44;
    // The server writes its own offset; the card shows local time.
    activity.timestamp = posted.toTimeZone(QTimeZone(8 * 3600)).toString(Qt::ISODate);
    FeedWindow feed;
    QCOMPARE(feed.Add(activity)->time_label()->text(), text);
}

// Being the author is enough for a menu, and so is role 1, the circle's owner. Roles 3 and 0 give
// none for another user's activity.
void ActivityCardTest::MenuForAuthorOrOwner_data()
{
    QTest::addColumn<int>("author");
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("menu");
    QTest::newRow("own activity, member") << activitytest::kDemoUser << 3 << true;
    QTest::newRow("other's activity, owner") << 1002 << 1 << true;
    QTest::newRow("other's activity, member") << 1002 << 3 << false;
    QTest::newRow("other's activity, no role") << 1002 << 0 << false;
}

void ActivityCardTest::MenuForAuthorOrOwner()
{
    QFETCH(int, author);
    QFETCH(int, role);
    QFETCH(bool, menu);
    VLActivity activity;
    activity.id = 45;
    activity.author.id = author;
    FeedWindow feed;
    ActivityItemWidget* card = feed.Add(activity, role);
    // A user who may not delete gets no button at all, not a hidden one, so the rest of the test
    // must not run for those rows.
    QCOMPARE(card->drop_down_button() != nullptr, menu);
    if (!menu)
        return;
    card->drop_down_button()->click();
    auto* popup = card->findChild<VLPopupMenu*>(QStringLiteral("activity_menu_"));
    QVERIFY(popup);
    QTRY_VERIFY(popup->isVisible());
    const QList<QPushButton*> entries = popup->findChildren<QPushButton*>();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first()->text(), QString::fromUtf8("删除"));
    // Centred under the button, 4 px below it.
    const QPoint button = card->drop_down_button()->mapToGlobal(QPoint(0, 0));
    // The button is 40 px wide and high. A popup of 100 px starts (100 - 40) / 2 = 30 px to its
    // left, and 44 is the button's height plus the gap of 4.
    QCOMPARE(popup->x(), button.x() - (popup->width() - 40) / 2);
    QCOMPARE(popup->y(), button.y() + 44);
    popup->close();
}

// The role passed to the card decides whether the menu button exists, while the platform decides
// for itself whether the deletion is allowed. The refused row therefore claims role 1 for an
// activity the platform will not let this user delete.
void ActivityCardTest::Delete_data()
{
    QTest::addColumn<QString>("words");  // of a new activity, or empty for `activity_id`
    QTest::addColumn<int>("activity_id");
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("answer");  // to the question
    QTest::addColumn<bool>("removed");
    QTest::addColumn<QString>("toast");
    QTest::newRow("own activity") << QString::fromUtf8("待删除的动态") << 0 << 3 << 1 << true << QString();
    // This activity really goes from the demo data, which the whole program shares, so no test
    // that runs later can count on 9005.
    QTest::newRow("owner deletes another's") << QString() << 9005 << 1 << 1 << true << QString();
    QTest::newRow("member may not delete another's")
        << QString() << 9101 << 1 << 1 << false << QString::fromUtf8("删除失败，请重试");
    QTest::newRow("cancelled") << QString() << 9102 << 1 << 0 << false << QString();
}

void ActivityCardTest::Delete()
{
    QFETCH(QString, words);
    QFETCH(int, activity_id);
    QFETCH(int, role);
    QFETCH(int, answer);
    QFETCH(bool, removed);
    QFETCH(QString, toast);
    VLActivity activity;
    // The user's own activity is posted anew for the row, so deleting it costs the demo data
    // nothing.
    if (!words.isEmpty()) {
        VLActivity post;
        post.group = activitytest::kKindsCircle;
        post.words = words;
        QNetworkReply* reply = NetworkManager::instance()->PostDefaultActivity(post);
        // No event is handled between sending the post and creating the spy, so the signal cannot
        // come too early to be seen.
        QSignalSpy(reply, &QNetworkReply::finished).wait(20000);
        activity = VLActivity(QJsonDocument::fromJson(reply->readAll()).object());
        reply->deleteLater();
    } else {
        activity = activitytest::FetchActivity(activity_id);
    }
    // Both ways of getting the record can fail and leave id 0, which would make the request counts
    // below meaningless.
    QVERIFY(activity.id != 0);
    FeedWindow feed;
    ActivityItemWidget* card = feed.Add(activity, role);
    // Turns null when the card is destroyed, which the raw pointer cannot show.
    QPointer<ActivityItemWidget> watched(card);
    QVERIFY(card->drop_down_button());

    // Answers are set before the boxes appear and used in order: the first is for the question,
    // and the 0 is for the failure message where the row expects one.
    MessageBoxForm::SetNextAnswer(answer);
    if (!toast.isEmpty())
        MessageBoxForm::SetNextAnswer(0);
    card->OnDeleteActivityActionTriggered();
    QCOMPARE(MessageBoxForm::ShownBoxes().first().text, QString::fromUtf8("确定删除？"));
    if (answer == 0) {
        // That nothing was sent can only be shown by waiting. The wait ends early, and the check
        // fails, as soon as a DELETE arrives; 300 ms without one passes.
        QVERIFY(!QTest::qWaitFor([&] { return DeleteRequests(activity.id) > 0; }, 300));
        QVERIFY(feed.list()->item_widget_list_.contains(card));
        return;
    }
    QTRY_COMPARE(DeleteRequests(activity.id), 1);
    if (removed) {
        // The card goes once the platform has answered, so this waits in the event loop. From here
        // on `card` must not be used.
        QTRY_VERIFY(watched.isNull());
        QVERIFY(feed.list()->item_widget_list_.isEmpty());
        // Asks the platform again: the record itself must be gone, not just its card.
        QCOMPARE(activitytest::FetchActivity(activity.id).id, 0);
    } else {
        // After a refusal the message is the second box, behind the question, and the card must
        // stay in the feed.
        QTRY_COMPARE(MessageBoxForm::ShownBoxes().size(), 2);
        QCOMPARE(MessageBoxForm::ShownBoxes().at(1).text, toast);
        QCOMPARE(MessageBoxForm::ShownBoxes().at(1).type, 1);
        QVERIFY(!watched.isNull());
        QCOMPARE(feed.list()->item_widget_list_.size(), 1);
    }
}

void ActivityCardTest::CardOutsideAFeed()
{
    // As a notice's detail panel holds it: in a plain panel, without its rule.
    QWidget panel;
    // As wide as a FeedWindow, 1920 - 744 = 1176, so the text wraps alike and the two heights can
    // be compared.
    panel.resize(activitytest::MainWindow()->width() - 744, 900);
    auto* layout = new QVBoxLayout(&panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* card = new ActivityItemWidget(activitytest::FetchActivity(9101), 3, false, &panel);
    card->bottom_rule()->hide();
    layout->addWidget(card, 0, Qt::AlignTop);
    layout->addStretch();
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QTRY_COMPARE(card->width(), panel.width());
    // The same height as in a feed, the bar with its 16 px inside it.
    FeedWindow feed;
    const ActivityItemWidget* in_feed = feed.Add(card->activity());
    // The feed's card keeps its rule and this one has it hidden, yet the heights must match:
    // hiding the rule does not shorten the card.
    QTRY_COMPARE(card->height(), in_feed->height());
    QVERIFY(BottomOf(card->control_form(), card) + 16 <= card->height());
    const int closed = card->height();

    QTest::mouseClick(card->control_form()->comment_button(), Qt::LeftButton);
    ActivityCommentForm* comments = card->comment_form();
    QVERIFY(comments);
    // Waits for the first ten comments, since the panel's height is final only when its rows are
    // there.
    QTRY_COMPARE(comments->comment_rows().size(), 10);
    QTRY_COMPARE(card->height(), closed + comments->height());
    // A second click on the same button closes the panel, the other way besides the panel's own
    // check box. `comments` is not used after it.
    QTest::mouseClick(card->control_form()->comment_button(), Qt::LeftButton);
    QTRY_COMPARE(card->height(), closed);
}
