/*
 * Builds notice rows straight from a VLNoticeMessage, without a list around them, and compares
 * their labels with what the encrypted display cache and the fake platform's replies hold. A case
 * seeds the cache and registers replies first, then constructs the row, checks what it shows
 * before the event loop runs, waits for the replies and checks labels and cache again. That order
 * matters, as the row starts its look-ups by itself and nothing later in a case triggers them. The
 * store, the settings, the signal hub and the recorded message boxes are shared by the whole
 * process, so init brings them back to a known state before each data row.
 */
#include "MessageItemWidgetTest.h"

#include "../realtime_store/StoreTestSupport.h"
#include "NoticeTestSupport.h"
#include "common/SignalForwarder.h"
#include "common/constants/ResourcePaths.h"
#include "notices/MessageItemWidget.h"
#include "notices/NoticeDisplayCache.h"
#include "notices/NoticeTexts.h"
#include "realtime/store/DatabaseManager.h"
#include "widgets/MessageBoxForm.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <ctime>
#include <memory>

namespace {

// These ids end up in the request paths and the cache keys. Several expected paths and reply
// bodies below spell them out as digits (3001, 9001, 301, 7001), so a changed constant has to be
// changed there too.
constexpr int kUser = 1001;
constexpr int kSender = 3001;
constexpr int kActivity = 9001;
constexpr int kCircle = 301;
constexpr int kComment = 7001;

// Sender, activity and circle are the same for every type, so the replies registered in init
// answer any row built from this. The id stays at its default; a case that needs a real one stores
// the notice and reads it back.
VLNoticeMessage Notice(int type, const QString& text = QString(), bool read = false)
{
    VLNoticeMessage notice;
    notice.message_type = type;
    notice.message_id = kComment;
    notice.activity_id = kActivity;
    notice.group_id = kCircle;
    notice.message_from = kSender;
    notice.message_text = text;
    notice.send_date = QDateTime::currentDateTimeUtc();
    notice.read = read;
    return notice;
}

// An activity as the platform would send it. The image addresses point to the local host and serve
// to make the list non-empty: two images still give a single tag in the row's line.
QJsonObject Activity(const QString& type, const QString& words, int images = 0)
{
    QJsonArray image_list;
    for (int i = 0; i < images; ++i)
        image_list.append(
            QJsonObject{{QStringLiteral("url"), QStringLiteral("https://127.0.0.1/i%1.png").arg(i)},
                        {QStringLiteral("sequence"), i}});
    return QJsonObject{{QStringLiteral("id"), kActivity},
                       {QStringLiteral("group"), kCircle},
                       {QStringLiteral("type"), type},
                       {QStringLiteral("words"), words},
                       {QStringLiteral("images"), image_list}};
}

// Finds a part by object name at any depth. The result is null when the row has no such child of
// that type, which is how a case checks that the text label was not created.
template <typename Widget>
Widget* Part(QWidget* row, const char* name)
{
    return row->findChild<Widget*>(QLatin1String(name));
}

// The value the user's encrypted store keeps.
QString Cached(const QString& group, int id)
{
    // A cache that cannot be loaded gives a text of its own, so that a case expecting an empty
    // value fails instead of passing by accident.
    const auto entries = storetest::LoadDisplayCache(kUser);
    if (!entries)
        return QStringLiteral("(no answer)");
    for (const VLNoticeDisplayEntry& entry : *entries) {
        if (entry.kind == group && entry.item_id == id)
            return entry.value;
    }
    // No entry gives a null string, which QCOMPARE takes as equal to an empty one. An empty
    // expectation therefore covers both a missing entry and one stored with an empty value.
    return QString();
}

// As an earlier reply left it.
void SetCached(const QString& group, int id, const QString& value)
{
    // No user is passed here, while Cached reads the entries of kUser. The two meet because init
    // makes kUser the current user before a case seeds anything.
    notice_cache::WriteIfChanged(group, id, value);
}

// QSettings writes to its file with a delay, so the values are synchronised before the file is
// read. A file that cannot be opened gives empty bytes.
QByteArray SettingsFileBytes()
{
    QSettings().sync();
    QFile file(QSettings().fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Compares pixels, as QPixmap has no comparison of its own. Image equality includes the size, so
// this holds when the label shows the resource picture unscaled.
bool ShowsDefaultPortrait(QLabel* label)
{
    return label->pixmap(Qt::ReturnByValue).toImage() == QPixmap(kImgUserDefaultAvatar).toImage();
}

// Measures in the label's own font, so that a width limit is checked against what the label really
// draws.
int TextWidth(const QLabel* label, const QString& text)
{
    return QFontMetrics(label->font()).horizontalAdvance(text);
}

// Pins the local time zone while it lives.
class TimeZone {
public:
    // Both members read the environment before the body overwrites it. The separate flag is needed
    // because qgetenv gives empty bytes for an unset variable as well as for an empty one, and the
    // destructor has to tell them apart.
    explicit TimeZone(const QByteArray& zone)
        : previous_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        // The C library keeps the zone it read last; without this call the new value of TZ might
        // not reach later conversions.
        tzset();
    }
    // Puts the variable back as it was, or removes it when there was none, so that later cases run
    // in the machine's own zone again, also after a failed check has left the function early.
    ~TimeZone()
    {
        if (had_)
            qputenv("TZ", previous_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray previous_;
    bool had_;
};

}  // namespace

// A failure here makes Qt Test skip all cases, which is why init can use the platform pointer
// without checking it again.
void MessageItemWidgetTest::initTestCase()
{
    QVERIFY(noticetest::Prepare());
}

// Runs before each data row, not just once per case. The user is set last because the log-out ends
// the session, and the default replies come after the clearing, which would otherwise remove them.
void MessageItemWidgetTest::init()
{
    vltest::FakePlatform* platform = noticetest::Prepare();
    platform->ClearReplies();
    // AsksTheServer compares the complete list of received requests, so those of earlier cases
    // must be gone.
    platform->ClearRequests();
    MessageBoxForm::ResetSeam();
    // Each case starts with the caches of a fresh session.
    emit SignalForwarder::instance()->LogoutFinished();
    // The store works through its signals in its own time. Waiting here keeps the log-out's
    // clearing from falling into the new session and taking entries a case has just seeded.
    storetest::WaitForStore();
    noticetest::SetSenderReply(kSender, QString::fromUtf8("张伟"), QString());
    noticetest::SetActivityReply(kActivity,
                                 Activity(QStringLiteral("default"), QString::fromUtf8("周五开教研例会")));
    noticetest::SetCircleReply(kCircle, QString::fromUtf8("教研室"));
    noticetest::SetCurrentUser(kUser);
}

void MessageItemWidgetTest::ShowsWhatTheSenderDid_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("shown");  // the text label's text; empty: no text label

    QTest::newRow("comment") << 0 << QString::fromUtf8("写得好，赞同！") << QString::fromUtf8("评论：")
                             << QString::fromUtf8("写得好，赞同！");
    // Each run of white space becomes one space and the end is trimmed: two line breaks and three
    // spaces shrink to the one space between the two words, and the trailing tab goes.
    QTest::newRow("comment over lines") << 0 << QString::fromUtf8("第一行\n\n   第二行\t")
                                        << QString::fromUtf8("评论：") << QString::fromUtf8("第一行 第二行");
    QTest::newRow("markup stays text") << 0 << QStringLiteral("<b>bold</b> & <i>")
                                       << QString::fromUtf8("评论：") << QStringLiteral("<b>bold</b> & <i>");
    // From here on the notices carry no text, so the row must leave out the text label and be told
    // apart by the action alone.
    QTest::newRow("like") << 1 << QString() << QString::fromUtf8("赞了：") << QString();
    QTest::newRow("mention") << 2 << QString() << QString::fromUtf8("提到了你：") << QString();
    QTest::newRow("reward") << 3 << QString() << QString::fromUtf8("赞赏了你：") << QString();
    // A type the row has no wording for still builds a row, with an empty action.
    QTest::newRow("unknown kind") << 9 << QString() << QString() << QString();
}

void MessageItemWidgetTest::ShowsWhatTheSenderDid()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(QString, action);
    QFETCH(QString, shown);

    MessageItemWidget row(Notice(type, text));
    QCOMPARE(Part<QLabel>(&row, "action_label_")->text(), action);
    auto* text_label = Part<QLabel>(&row, "message_text_label_");
    QLayout* column = Part<QWidget>(&row, "content_widget_")->layout();
    if (shown.isEmpty()) {
        QVERIFY(!text_label);
        // Neither the label nor the spacing above it.
        QCOMPARE(column->count(), 8);
    } else {
        QVERIFY(text_label);
        QCOMPARE(text_label->text(), shown);
        // text() returns the source string whatever the format is, so the comparison above would
        // also hold if the label drew the markup as bold type. The format has to be checked
        // separately.
        QCOMPARE(text_label->textFormat(), Qt::PlainText);
        // The eight items every row has, plus the text label and its spacing. A new item in the
        // column changes both counts.
        QCOMPARE(column->count(), 10);
    }
    // Lets the look-ups end while the row still exists, so that none is left open when the next
    // case clears the replies.
    QVERIFY(noticetest::WaitForReplies(&row));
}

void MessageItemWidgetTest::TimeIsLocalOnce_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<int>("years_back");  // of the instant, before the current year
    QTest::addColumn<QString>("utc");     // month, day and time of the instant in UTC
    QTest::addColumn<QString>("expected");

    // Shanghai is eight hours ahead: 01:02 UTC is 09:02 on the same day. An instant in the current
    // local year is shown without its year.
    QTest::newRow("this year, east of UTC")
        << QByteArray("Asia/Shanghai") << 0 << "06-15T01:02:00" << QString::fromUtf8("06月15日 09:02");
    // New York is four hours behind in June, so 01:02 UTC on the 15th is 21:02 on the 14th: the
    // date has to move with the time.
    QTest::newRow("this year, west of UTC")
        << QByteArray("America/New_York") << 0 << "06-15T01:02:00" << QString::fromUtf8("06月14日 21:02");
    // 16:30 UTC on the last day of the previous year is already 00:30 on 1 January in Shanghai.
    // The year is left out, which shows that the local year decides and not the UTC one.
    QTest::newRow("new year in local time")
        << QByteArray("Asia/Shanghai") << 1 << "12-31T16:30:00" << QString::fromUtf8("01月01日 00:30");
    // The same instant as in the row above, five hours back in winter: 11:30 on 31 December, still
    // the previous year, so the year is shown.
    QTest::newRow("earlier year") << QByteArray("America/New_York") << 1 << "12-31T16:30:00"
                                  << QString::fromUtf8("%1年12月31日 11:30");
    QTest::newRow("years ago") << QByteArray("Asia/Shanghai") << 5 << "05-01T00:00:00"
                               << QString::fromUtf8("%1年05月01日 08:00");
}

void MessageItemWidgetTest::TimeIsLocalOnce()
{
    QFETCH(QByteArray, zone);
    QFETCH(int, years_back);
    QFETCH(QString, utc);
    QFETCH(QString, expected);

    // Must exist before the current year is taken and the row is built, as both depend on the
    // local zone, and must outlive the row's text being read.
    const TimeZone pinned(zone);
    // Counting back from the current year keeps the rows with and without a year valid whenever
    // the test runs.
    const int year = QDate::currentDate().year() - years_back;
    // The trailing Z makes Qt read the text as UTC; without it the instant would be taken as local
    // time in the pinned zone.
    const QDateTime instant =
        QDateTime::fromString(QString::number(year) + QLatin1Char('-') + utc + QLatin1Char('Z'), Qt::ISODate);
    QVERIFY(instant.isValid());
    if (expected.contains(QLatin1String("%1")))
        expected = expected.arg(year);

    // The server's timestamp, through the store and back, as the list shows it.
    QVERIFY(storetest::ResetStore());
    VLNoticeMessage notice = Notice(0, QStringLiteral("t"));
    // The trip through the store is what exposes a conversion done twice: shifted on storing and
    // again on showing, the first row would read 17:02 instead of 09:02.
    notice.send_date = NoticeSendDate(instant.toMSecsSinceEpoch());
    QVERIFY(storetest::Store(kUser, notice));
    const auto page = storetest::LoadPage(kUser, 0);
    QVERIFY(page);
    // The store was emptied above, so the single notice on page 0 is the one just stored.
    QCOMPARE(page->size(), 1);

    MessageItemWidget row(page->first());
    QCOMPARE(Part<QLabel>(&row, "time_label_")->text(), expected);
    QVERIFY(noticetest::WaitForReplies(&row));
}

void MessageItemWidgetTest::ActivityLine_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QJsonObject>("activity");
    QTest::addColumn<QString>("cached");
    QTest::addColumn<QString>("expected");  // empty: elided before the tag, checked by width
    QTest::addColumn<QString>("expected_cache");

    const QString words = QString::fromUtf8("周五开教研例会");
    // The return type is spelled out so that the lambda yields a QString even where string
    // concatenation is set to build a QStringBuilder expression, which would refer to temporaries.
    const auto tagged = [&](const char* tag) -> QString { return words + QString::fromUtf8(tag); };
    QTest::newRow("words alone") << 200 << Activity(QStringLiteral("default"), words) << QString() << words
                                 << words;
    QTest::newRow("images") << 200 << Activity(QStringLiteral("default"), words, 2) << QString()
                            << tagged("#[图片]") << tagged("#[图片]");
    QTest::newRow("file") << 200 << Activity(QStringLiteral("file"), words) << QString() << tagged("#[文件]")
                          << tagged("#[文件]");
    QTest::newRow("audio") << 200 << Activity(QStringLiteral("audio"), words) << QString()
                           << tagged("#[音频]") << tagged("#[音频]");
    QTest::newRow("video") << 200 << Activity(QStringLiteral("video"), words) << QString()
                           << tagged("#[视频]") << tagged("#[视频]");
    QTest::newRow("report") << 200 << Activity(QStringLiteral("survey"), words) << QString()
                            << tagged("#[报告]") << tagged("#[报告]");
    QTest::newRow("meeting") << 200 << Activity(QStringLiteral("meeting"), words) << QString()
                             << tagged("#[会议]") << tagged("#[会议]");
    // A type without a tag of its own gets the one that says it is not supported; the words are
    // still shown before it.
    QTest::newRow("red packet") << 200 << Activity(QStringLiteral("red_packet"), words) << QString()
                                << tagged("#[暂不支持此类型消息]") << tagged("#[暂不支持此类型消息]");
    // The cached line is there first and must give way in both the label and the cache. The
    // reply's words are simplified to one line before they are kept.
    QTest::newRow("words over lines")
        << 200 << Activity(QStringLiteral("default"), QString::fromUtf8("第一行\n\n第二行 "))
        << QString::fromUtf8("旧的一行") << QString::fromUtf8("第一行 第二行")
        << QString::fromUtf8("第一行 第二行");
    // Seven characters repeated twenty times are far too wide for the line. Where they are cut
    // depends on the font, so the expected text is left empty and the case checks the ending and
    // the width instead.
    QTest::newRow("long words") << 200 << Activity(QStringLiteral("default"), words.repeated(20), 1)
                                << QString() << QString() << QString();
    // A 404 changes what the row shows but not what is cached: the label says that the activity is
    // deleted, while the earlier line stays in the cache.
    QTest::newRow("deleted") << 404 << QJsonObject() << QString::fromUtf8("旧的一行#[图片]")
                             << QString::fromUtf8("#[该条动态已被删除]")
                             << QString::fromUtf8("旧的一行#[图片]");
    QTest::newRow("server fails") << 500 << QJsonObject() << QString::fromUtf8("旧的一行")
                                  << QString::fromUtf8("旧的一行") << QString::fromUtf8("旧的一行");
    // With nothing cached the line holds a single space, not an empty text, and that placeholder
    // must not get into the cache.
    QTest::newRow("server fails, nothing cached")
        << 500 << QJsonObject() << QString() << QStringLiteral(" ") << QString();
}

void MessageItemWidgetTest::ActivityLine()
{
    QFETCH(int, status);
    QFETCH(QJsonObject, activity);
    QFETCH(QString, cached);
    QFETCH(QString, expected);
    QFETCH(QString, expected_cache);

    if (!cached.isEmpty())
        SetCached(QStringLiteral("activity_text"), kActivity, cached);
    noticetest::SetActivityReply(kActivity, activity, status);
    // A failed look-up's toast answers at once and is recorded.
    MessageBoxForm::SetNextAnswer(1);
    MessageItemWidget row(Notice(1));
    auto* line = Part<QLabel>(&row, "activity_text_label_");
    // The event loop has not run since the row was built, so no reply can have been handled: this
    // is the cached line or the one-space placeholder.
    QCOMPARE(line->text(), cached.isEmpty() ? QStringLiteral(" ") : cached);
    QVERIFY(noticetest::WaitForReplies(&row));

    if (expected.isEmpty()) {
        // Elided before the tag, so the tag always shows.
        const QString tag = QString::fromUtf8("#[图片]");
        QVERIFY2(line->text().endsWith(QString::fromUtf8("…") + tag), qPrintable(line->text()));
        // The limit applies to the whole line with its tag, so the words have to be elided to what
        // the tag leaves of the 560 pixels.
        QVERIFY(TextWidth(line, line->text()) <= 560);
        // The activity line is cached as shown, already elided. The nickname is treated
        // differently: its full text is cached and just the label is shortened.
        QCOMPARE(Cached(QStringLiteral("activity_text"), kActivity), line->text());
    } else {
        QCOMPARE(line->text(), expected);
        QCOMPARE(Cached(QStringLiteral("activity_text"), kActivity), expected_cache);
    }
    QCOMPARE(line->textFormat(), Qt::PlainText);
    // A deleted activity is no failure; a server that fails is told of.
    const int toasts = status == 500 ? 1 : 0;
    QTRY_COMPARE(MessageBoxForm::ShownBoxes().size(), toasts);
    // When no toast is expected, the check above passes at once, so this short wait is what would
    // catch one that comes late.
    QVERIFY(!QTest::qWaitFor([&] { return MessageBoxForm::ShownBoxes().size() > toasts; }, 100));
}

void MessageItemWidgetTest::CachesFillAndServeTheNextRow()
{
    const QString portrait = noticetest::PutPortrait(QStringLiteral("sender"), QColor(0x21, 0x6A, 0xE9));
    noticetest::SetSenderReply(kSender, QString::fromUtf8("张伟"), portrait);

    // A sender seen for the first time, in two rows of one page: nothing to
    // show until the replies, then both show the sender.
    auto first = std::make_unique<MessageItemWidget>(Notice(0, QStringLiteral("a")));
    // Built before the event loop runs, so the first row's replies cannot have filled the cache
    // yet and both rows start with nothing.
    auto twin = std::make_unique<MessageItemWidget>(Notice(1));
    for (MessageItemWidget* row : {first.get(), twin.get()}) {
        QVERIFY(ShowsDefaultPortrait(Part<QLabel>(row, "portrait_label_")));
        QCOMPARE(Part<QLabel>(row, "nickname_label_")->text(), QString());
        QCOMPARE(Part<QPushButton>(row, "group_name_button_")->text(), QString());
        QCOMPARE(Part<QLabel>(row, "activity_text_label_")->text(), QStringLiteral(" "));
    }
    for (MessageItemWidget* row : {first.get(), twin.get()}) {
        QVERIFY(noticetest::WaitForReplies(row));
        QCOMPARE(Part<QLabel>(row, "nickname_label_")->text(), QString::fromUtf8("张伟"));
        QCOMPARE(Part<QPushButton>(row, "group_name_button_")->text(), QString::fromUtf8("教研室"));
        QCOMPARE(Part<QLabel>(row, "activity_text_label_")->text(), QString::fromUtf8("周五开教研例会"));
        // The portrait is a picture to be fetched after the profile has named it, so it is polled
        // for with a long limit instead of being expected together with the texts.
        QTRY_VERIFY_WITH_TIMEOUT(!ShowsDefaultPortrait(Part<QLabel>(row, "portrait_label_")), 20000);
    }
    QCOMPARE(Cached(QStringLiteral("user_nickname"), kSender), QString::fromUtf8("张伟"));
    QCOMPARE(Cached(QStringLiteral("user_portrait_qc"), kSender), portrait);
    QCOMPARE(Cached(QStringLiteral("group_name"), kCircle), QString::fromUtf8("教研室"));
    QCOMPARE(Cached(QStringLiteral("activity_text"), kActivity), QString::fromUtf8("周五开教研例会"));

    // The next row shows them at once; replies that change nothing write nothing.
    QSignalSpy writes(DatabaseManager::instance(), &DatabaseManager::StoreNoticeDisplayEntrySignal);
    // The labels are read before the wait, so the texts can come from nowhere but the cache. The
    // spy above was created after the first two rows had finished, which leaves this row's writes
    // as the first it could count.
    MessageItemWidget second(Notice(1));
    QCOMPARE(Part<QLabel>(&second, "nickname_label_")->text(), QString::fromUtf8("张伟"));
    QCOMPARE(Part<QPushButton>(&second, "group_name_button_")->text(), QString::fromUtf8("教研室"));
    QCOMPARE(Part<QLabel>(&second, "activity_text_label_")->text(), QString::fromUtf8("周五开教研例会"));
    QVERIFY(noticetest::WaitForReplies(&second));
    QCOMPARE(writes.size(), 0);

    // A changed nickname is written and shown, elided to its width.
    const QString long_name = QString::fromUtf8("张伟（高一年级组数学教研组长兼班主任）");
    noticetest::SetSenderReply(kSender, long_name, portrait);
    MessageItemWidget third(Notice(2));
    auto* nickname = Part<QLabel>(&third, "nickname_label_");
    QCOMPARE(nickname->text(), QString::fromUtf8("张伟"));
    QVERIFY(noticetest::WaitForReplies(&third));
    // The shown name is cut to 127 pixels while the cache receives it whole, so that a wider label
    // could later show more of it.
    QVERIFY2(nickname->text().endsWith(QString::fromUtf8("…")), qPrintable(nickname->text()));
    QVERIFY(TextWidth(nickname, nickname->text()) <= 127);
    QCOMPARE(Cached(QStringLiteral("user_nickname"), kSender), long_name);
    // One write for the three look-ups of this row: sender, activity and circle are asked for
    // again, but just the nickname differs from what is cached.
    QCOMPARE(writes.size(), 1);
}

void MessageItemWidgetTest::CachesStayEncryptedAndEndWithTheSession()
{
    // An earlier release kept the caches in clear text in the settings file.
    {
        QSettings settings;
        settings.setValue(QStringLiteral("user_nickname/%1").arg(kSender), QString::fromUtf8("旧版昵称"));
        settings.setValue(QStringLiteral("activity_text/%1").arg(kActivity), QString::fromUtf8("旧版动态"));
    }
    const QString portrait = noticetest::PutPortrait(QStringLiteral("encrypted"), QColor(0x52, 0x6C, 0x98));
    noticetest::SetSenderReply(kSender, QString::fromUtf8("张伟"), portrait);
    {
        MessageItemWidget row(Notice(0, QStringLiteral("a")));
        QVERIFY(noticetest::WaitForReplies(&row));
    }
    // The row's cache writes are handled by the store in its own time; reading the files earlier
    // could miss them.
    storetest::WaitForStore();

    // Nothing of other users is in the settings file, and the old groups are gone.
    const QByteArray settings = SettingsFileBytes();
    // The current texts, the two of the older settings and, last, the name under which the
    // portrait was put, so that its address is looked for as well.
    for (const char* text : {"张伟", "教研室", "周五开教研例会", "旧版昵称", "旧版动态", "encrypted"})
        QVERIFY2(!settings.contains(QByteArray(text)), text);
    const QStringList groups = QSettings().childGroups();
    for (const QString& group : {notice_cache::kUserNickname, notice_cache::kUserPortrait,
                                 notice_cache::kGroupName, notice_cache::kActivityText})
        QVERIFY2(!groups.contains(group), qPrintable(group));
    // The encrypted store keeps them for the next row and the next run.
    QCOMPARE(Cached(notice_cache::kUserNickname, kSender), QString::fromUtf8("张伟"));
    QCOMPARE(Cached(notice_cache::kGroupName, kCircle), QString::fromUtf8("教研室"));
    // Searches the raw bytes of the database file for the circle's name, which the line above has
    // just read back through the store.
    QVERIFY(!storetest::FileBytes(storetest::StoreFilePath()).contains(QByteArray("教研室")));

    // Log-out clears them with the session: the next row knows nothing.
    emit SignalForwarder::instance()->LogoutFinished();
    storetest::WaitForStore();
    QCOMPARE(storetest::LoadDisplayCache(kUser)->size(), 0);
    // The log-out has ended the session, so a user has to be set again before a row can look
    // anything up or cache it.
    noticetest::SetCurrentUser(kUser);
    noticetest::SetSenderReply(kSender, QString::fromUtf8("张伟"), QString());
    MessageItemWidget after(Notice(0, QStringLiteral("b")));
    // The server would answer with the name, but no reply has been handled yet: an empty label
    // shows that nothing survived the log-out in memory or in the store.
    QCOMPARE(Part<QLabel>(&after, "nickname_label_")->text(), QString());
    QCOMPARE(Part<QPushButton>(&after, "group_name_button_")->text(), QString());
    QVERIFY(noticetest::WaitForReplies(&after));
}

// Three sorts of failure have to end alike: an error status, a 200 whose body cannot be parsed,
// and a 200 with valid JSON that is not the object asked for.
void MessageItemWidgetTest::FailuresKeepTheCaches_data()
{
    QTest::addColumn<QString>("path");  // the look-up that fails; "all": each of the three
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");

    const QString profile = QStringLiteral("/kquser-brief/%1/").arg(kSender);
    const QString activity = QStringLiteral("/kqactivity-list/%1/").arg(kActivity);
    const QString circle = QStringLiteral("/kqgroup/%1/").arg(kCircle);
    const QByteArray error = R"({"detail":"error"})";
    QTest::newRow("profile fails") << profile << 500 << error;
    QTest::newRow("profile not JSON") << profile << 200 << QByteArray("<html></html>");
    // Well-formed, but for id 3999 while 3001 was asked for. It must change neither the sender's
    // entry nor create one for 3999, which the case checks near its end.
    QTest::newRow("profile of another user")
        << profile << 200 << QByteArray(R"({"id":3999,"nickname":"别人","portrait_qc":""})");
    QTest::newRow("profile without an id") << profile << 200 << QByteArray(R"({"detail":"请稍后"})");
    QTest::newRow("activity fails") << activity << 502 << error;
    QTest::newRow("activity cut short") << activity << 200 << QByteArray(R"({"id":9001,"words":"新的)");
    QTest::newRow("circle fails") << circle << 503 << error;
    QTest::newRow("circle not UTF-8") << circle << 200 << QByteArray("{\"id\":301,\"name\":\"\xe9\xff\"}");
    // Valid JSON, yet an array and not an object, so a successful parse alone is not enough to
    // accept a reply.
    QTest::newRow("circle not an object") << circle << 200 << QByteArray(R"([301,"新圈名"])");
    QTest::newRow("all fail") << QStringLiteral("all") << 500 << error;
}

void MessageItemWidgetTest::FailuresKeepTheCaches()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QByteArray, body);

    // Old values in the cache and new ones from the server make the outcome of each look-up
    // visible: old text means that the cache was kept, new text that the reply was taken.
    SetCached(QStringLiteral("user_nickname"), kSender, QString::fromUtf8("旧昵称"));
    SetCached(QStringLiteral("group_name"), kCircle, QString::fromUtf8("旧圈名"));
    SetCached(QStringLiteral("activity_text"), kActivity, QString::fromUtf8("旧的一行"));
    noticetest::SetSenderReply(kSender, QString::fromUtf8("新昵称"), QString());
    noticetest::SetActivityReply(kActivity,
                                 Activity(QStringLiteral("default"), QString::fromUtf8("新的一行")));
    noticetest::SetCircleReply(kCircle, QString::fromUtf8("新圈名"));
    const QString profile = QStringLiteral("/kquser-brief/%1/").arg(kSender);
    const QString activity = QStringLiteral("/kqactivity-list/%1/").arg(kActivity);
    const QString circle = QStringLiteral("/kqgroup/%1/").arg(kCircle);
    // Runs after the good replies are registered, so that the failing one replaces its counterpart
    // and the other look-ups still succeed.
    for (const QString& failing : {profile, activity, circle}) {
        if (path == failing || path == QLatin1String("all"))
            noticetest::Prepare()->SetReply(QStringLiteral("GET"), failing, status, body);
    }
    // Gives the old text for the look-up that fails and the new one for the others. With the
    // profile failing, the nickname stays 旧昵称 while activity and circle turn to 新的一行 and 新圈名: one
    // failure must not hold back the rest.
    const auto expected = [&](const QString& lookup, const char* kept, const char* fresh) {
        return QString::fromUtf8(path == lookup || path == QLatin1String("all") ? kept : fresh);
    };
    // A toast answers at once and is recorded.
    MessageBoxForm::SetNextAnswer(1);

    // Two rows of one page fail alike.
    auto rows = std::make_unique<QWidget>();
    auto* row = new MessageItemWidget(Notice(0, QStringLiteral("x")), rows.get());
    // Owned by the parent widget, like the first row, so the wait below covers both. It repeats
    // the same failing look-ups, and the single toast checked at the end stands for both rows.
    new MessageItemWidget(Notice(1), rows.get());
    QVERIFY(noticetest::WaitForReplies(rows.get()));
    // What the row showed from its caches stays, and so do the caches.
    QCOMPARE(Part<QLabel>(row, "nickname_label_")->text(), expected(profile, "旧昵称", "新昵称"));
    QCOMPARE(Cached(QStringLiteral("user_nickname"), kSender), expected(profile, "旧昵称", "新昵称"));
    QCOMPARE(Part<QLabel>(row, "activity_text_label_")->text(), expected(activity, "旧的一行", "新的一行"));
    QCOMPARE(Cached(QStringLiteral("activity_text"), kActivity), expected(activity, "旧的一行", "新的一行"));
    QCOMPARE(Part<QPushButton>(row, "group_name_button_")->text(), expected(circle, "旧圈名", "新圈名"));
    QCOMPARE(Cached(QStringLiteral("group_name"), kCircle), expected(circle, "旧圈名", "新圈名"));
    QCOMPARE(Cached(QStringLiteral("user_nickname"), 3999), QString());
    // A reply without a usable id must not leave an entry under id 0.
    QCOMPARE(Cached(QStringLiteral("group_name"), 0), QString());
    // The user is told once, after the reply slot has returned.
    QTRY_COMPARE(MessageBoxForm::ShownBoxes().size(), 1);
    QVERIFY(!QTest::qWaitFor([] { return MessageBoxForm::ShownBoxes().size() > 1; }, 300));
    QCOMPARE(MessageBoxForm::ShownBoxes().first().type, 1);
    QCOMPARE(MessageBoxForm::ShownBoxes().first().text, QString::fromUtf8("加载失败，请重新尝试"));
}

void MessageItemWidgetTest::FailedRowsWithNothingCachedKeepTheirOwnTexts()
{
    // A sender, activity and circle never seen, and every look-up fails: the
    // row shows what it shows without them, and says why.
    MessageBoxForm::SetNextAnswer(1);
    // Status 200 with a page instead of JSON, so the failure lies in the body. These replies
    // replace the good ones registered in init.
    for (const QString& path :
         {QStringLiteral("/kquser-brief/%1/").arg(kSender),
          QStringLiteral("/kqactivity-list/%1/").arg(kActivity), QStringLiteral("/kqgroup/%1/").arg(kCircle)})
        noticetest::Prepare()->SetReply(QStringLiteral("GET"), path, 200, QByteArray("<html></html>"));
    MessageItemWidget row(Notice(0, QString::fromUtf8("写得好")));
    QVERIFY(noticetest::WaitForReplies(&row));
    QVERIFY(ShowsDefaultPortrait(Part<QLabel>(&row, "portrait_label_")));
    QCOMPARE(Part<QLabel>(&row, "nickname_label_")->text(), QString());
    QCOMPARE(Part<QLabel>(&row, "action_label_")->text(), QString::fromUtf8("评论："));
    QCOMPARE(Part<QLabel>(&row, "message_text_label_")->text(), QString::fromUtf8("写得好"));
    QCOMPARE(Part<QLabel>(&row, "activity_text_label_")->text(), QStringLiteral(" "));
    // The fixed words before the circle's name stay even though the name itself is unknown.
    QCOMPARE(Part<QLabel>(&row, "group_prefix_label_")->text(), QString::fromUtf8("来自于"));
    QCOMPARE(Part<QPushButton>(&row, "group_name_button_")->text(), QString());
    QTRY_COMPARE(MessageBoxForm::ShownBoxes().size(), 1);
    QCOMPARE(MessageBoxForm::ShownBoxes().first().text, QString::fromUtf8("加载失败，请重新尝试"));
    // Nothing unreadable was kept.
    QCOMPARE(storetest::LoadDisplayCache(kUser)->size(), 0);
}

void MessageItemWidgetTest::FailingRowsTellOnce()
{
    // Three rows whose circle cannot be loaded, and real toasts of 2 s: one
    // toast tells of them all, and the rows are deleted while it is up, as a
    // refilled list deletes them.
    noticetest::SetCircleReply(kCircle, QString(), 503);
    auto rows = std::make_unique<QWidget>();
    for (int n = 0; n < 3; ++n)
        new MessageItemWidget(Notice(0, QStringLiteral("x")), rows.get());
    int most_at_once = 0;
    // The toast is modal and runs an event loop of its own, in which this timer goes on firing.
    // That is how the rows can be deleted while the toast is up. The timer is declared after what
    // its lambda refers to, so it is destroyed first.
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] {
        int up = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            up += window->isVisible() && qobject_cast<MessageBoxForm*>(window) ? 1 : 0;
        // Keeps the highest number of toasts seen in any one tick, since two at once would be gone
        // again by the time the checks run.
        most_at_once = qMax(most_at_once, up);
        if (up > 0 && rows)
            rows.reset();
    });
    watch.start(20);
    QTRY_COMPARE_WITH_TIMEOUT(MessageBoxForm::ShownBoxes().size(), 1, 15000);
    // The box is recorded before it has closed, so its end is waited for separately; the next part
    // needs the screen free of it.
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == nullptr, 5000);
    // The timer deletes the rows just when it sees a visible toast, so this also proves that one
    // was really on screen.
    QVERIFY(!rows);
    QCOMPARE(most_at_once, 1);
    QVERIFY(!QTest::qWaitFor([] { return MessageBoxForm::ShownBoxes().size() > 1; }, 500));
    QCOMPARE(MessageBoxForm::ShownBoxes().first().text, QString::fromUtf8("加载失败，请重新尝试"));

    // Once those rows are gone, the rows of a new list that fail tell again.
    MessageBoxForm::SetNextAnswer(1);
    // The timer is still running and would delete these rows too if a toast window appeared. The
    // answer set beforehand lets the toast end at once.
    rows = std::make_unique<QWidget>();
    for (int n = 0; n < 2; ++n)
        new MessageItemWidget(Notice(0, QStringLiteral("y")), rows.get());
    QVERIFY(noticetest::WaitForReplies(rows.get()));
    // The record adds up over the case: one toast from the first three rows and one for both of
    // the new ones.
    QTRY_COMPARE(MessageBoxForm::ShownBoxes().size(), 2);
    QVERIFY(!QTest::qWaitFor([] { return MessageBoxForm::ShownBoxes().size() > 2; }, 300));
}

void MessageItemWidgetTest::ClickClearsTheMarkOnce_data()
{
    QTest::addColumn<bool>("read");
    QTest::addColumn<int>("updates");

    QTest::newRow("unread") << false << 1;
    QTest::newRow("read") << true << 0;
}

void MessageItemWidgetTest::ClickClearsTheMarkOnce()
{
    QFETCH(bool, read);
    QFETCH(int, updates);

    QVERIFY(storetest::ResetStore());
    // Stored and read back so that the row carries the id the store gave the notice, which the
    // click has to hand on to mark the right record.
    QVERIFY(storetest::Store(kUser, Notice(0, QStringLiteral("c"), read)));
    const auto page = storetest::LoadPage(kUser, 0);
    QVERIFY(page && page->size() == 1);
    QCOMPARE(storetest::CountUnread(kUser), std::optional<int>(read ? 0 : 1));

    MessageItemWidget row(page->first());
    row.show();
    auto* mark = Part<QPushButton>(&row, "unread_button_");
    // The mark is a checkable button whose checked state means unread, hence the negation.
    QCOMPARE(mark->isChecked(), !read);
    QSignalSpy announced(&row, &MessageItemWidget::ShowMessageDetail);
    QSignalSpy marked(DatabaseManager::instance(), &DatabaseManager::SetNoticeMessageReadSignal);
    QTest::mouseClick(&row, Qt::LeftButton);
    // The second click must announce the notice again but not mark it again: two announcements
    // against one update for an unread notice and none for a read one.
    QTest::mouseClick(&row, Qt::LeftButton);
    QCOMPARE(announced.count(), 2);
    QCOMPARE(announced.first().first().value<VLNoticeMessage>().id, page->first().id);
    QCOMPARE(marked.count(), updates);
    // A notice already read leaves the spy empty, and first() on an empty list is not allowed.
    if (updates)
        QCOMPARE(marked.first().first().toInt(), page->first().id);
    QVERIFY(!mark->isChecked());
    // Asks the store itself, so the click has to have changed the record and not just the button.
    QCOMPARE(storetest::CountUnread(kUser), std::optional<int>(0));
    QVERIFY(noticetest::WaitForReplies(&row));
}

void MessageItemWidgetTest::AsksTheServer_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QString>("activity_line");

    // The paths stand in the order in which the row sends its requests: sender, activity, circle.
    QTest::newRow("notice") << QStringLiteral("x")
                            << QStringList{QStringLiteral("/kquser-brief/3001/"),
                                           QStringLiteral("/kqactivity-list/9001/"),
                                           QStringLiteral("/kqgroup/301/")}
                            << QString::fromUtf8("周五开教研例会");
    // A text the chat channel never stores: the comment stands for the activity.
    QTest::newRow("empty-character text")
        << QString(QChar(0))
        << QStringList{QStringLiteral("/kquser-brief/3001/"), QStringLiteral("/kqactivity-comment/7001/"),
                       QStringLiteral("/kqgroup/301/")}
        << QString::fromUtf8("收到，我会 准时参加。");
}

void MessageItemWidgetTest::AsksTheServer()
{
    QFETCH(QString, text);
    QFETCH(QStringList, paths);
    QFETCH(QString, activity_line);

    // Registered for both data rows, though just the second asks for it. The line break in the
    // comment has to arrive as a space in the activity line.
    noticetest::Prepare()->SetJsonReply(
        QStringLiteral("GET"), QStringLiteral("/kqactivity-comment/%1/").arg(kComment), 200,
        QJsonObject{{QStringLiteral("id"), kComment},
                    {QStringLiteral("comment"), QString::fromUtf8("收到，我会\n准时参加。")}});
    MessageItemWidget row(Notice(0, text));
    QVERIFY(noticetest::WaitForReplies(&row));
    QStringList asked;
    for (const vltest::ReceivedRequest& request : noticetest::Prepare()->Requests()) {
        QCOMPARE(request.method, QStringLiteral("GET"));
        asked.append(request.path);
    }
    // Compares the whole list, so a missing, repeated or additional request fails the case, and so
    // does a changed order.
    QCOMPARE(asked, paths);
    QCOMPARE(Part<QLabel>(&row, "activity_text_label_")->text(), activity_line);
}
