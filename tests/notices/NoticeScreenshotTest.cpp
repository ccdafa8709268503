/*
 * Renders the notice list and the notice detail panel against the demo platform and saves pictures
 * of them. Setup starts the shared platform and logs in once; the cases then build a main window,
 * create the form in it and wait until replies and portraits have arrived before grabbing. The two
 * list cases start from a reset store and fill the list through a load request, while the detail
 * case hands its notices straight to the panel. Platform and login outlive a case, so a canned
 * reply has to be cleared again.
 */
#include "NoticeScreenshotTest.h"

#include "../realtime_store/StoreTestSupport.h"
#include "NoticeTestSupport.h"
#include "common/SignalForwarder.h"
#include "common/constants/ResourcePaths.h"
#include "notices/MessageDetailForm.h"
#include "notices/MessageForm.h"
#include "realtime/store/DatabaseManager.h"
#include "session/CurrentUserInfo.h"
#include "widgets/ContentExceptionWidget.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/WidgetAccessHelper.h"
#include "widgets/list/ListForm.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

constexpr int kDemoUser = 1001;

// Ages are counted back from now, so the rows keep the same relative age on whatever day the test
// runs. The 64-bit minutes keep the product in range: 400 days are 576000 minutes, or 34560000000
// ms, which a 32-bit int cannot hold.
VLNoticeMessage DemoNotice(int type, int message_id, int activity, int circle, int from, const char* text,
                           qint64 minutes_ago, bool read = false)
{
    VLNoticeMessage notice;
    notice.message_type = type;
    notice.message_id = message_id;
    notice.activity_id = activity;
    notice.group_id = circle;
    notice.message_from = from;
    notice.message_text = QString::fromUtf8(text);
    notice.send_date = NoticeSendDate(QDateTime::currentMSecsSinceEpoch() - minutes_ago * 60000);
    notice.read = read;
    return notice;
}

// A portrait counts as loaded once its pixels differ from the default avatar. With no portrait
// labels yet the answer is false, so a polling caller goes on waiting until the rows exist.
bool PortraitsLoaded(QWidget* form)
{
    const QImage fallback = QPixmap(kImgUserDefaultAvatar).toImage();
    const QList<QLabel*> portraits = form->findChildren<QLabel*>(QStringLiteral("portrait_label_"));
    for (QLabel* portrait : portraits) {
        if (portrait->pixmap(Qt::ReturnByValue).toImage() == fallback)
            return false;
    }
    return !portraits.isEmpty();
}

// A main window of the demo's size for the list to lie in.
std::unique_ptr<QWidget> MainWindow()
{
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("demo_main_window_"));
    window->setStyleSheet(QStringLiteral("#demo_main_window_{background:#F5F5F5;}"));
    window->setGeometry(0, 0, 1440, 900);
    window->show();
    WidgetAccessHelper::instance()->SetMainForm(window.get());
    return window;
}

}  // namespace

void NoticeScreenshotTest::initTestCase()
{
    vltest::FakePlatform* platform = noticetest::Prepare();
    QVERIFY(platform);
    // The platform is shared by the whole process, so replies set by earlier tests could otherwise
    // hide the demo data.
    platform->ClearReplies();
    QVERIFY(noticetest::LogIntoDemo());
    QCOMPARE(GetCurrentUserInfo().id, kDemoUser);
}

void NoticeScreenshotTest::ListOfDemoNotices()
{
    // The counts below, 3 unread notices and 8 rows, only hold when the store starts out empty.
    QVERIFY(storetest::ResetStore());
    auto window = MainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto* form = new MessageForm(window.get());

    // New ones arrive from the chat channel's thread; older ones were read.
    std::unique_ptr<QThread> network(QThread::create([] {
        emit SignalForwarder::instance()->NewMessageList(
            {DemoNotice(1, 0, 9001, 301, 1003, "", 12),
             DemoNotice(0, 7001, 9001, 301, 1002, "收到，我会准时参加。", 25),
             DemoNotice(0, 7005, 9011, 311, 1006, "答案是十！", 60)});
    }));
    network->start();
    // Joining the thread proves only that the signal was emitted, and a QThread must not be
    // destroyed while it runs. Storing may still be going on, which is why the unread count is
    // polled next.
    network->wait();
    QTRY_COMPARE(storetest::CountUnread(kDemoUser), std::optional<int>(3));
    // These five are written to the store directly and already read. With the three from the
    // signal they make the 8 rows checked below.
    for (const VLNoticeMessage& read :
         {DemoNotice(2, 9003, 9003, 301, 1004, "", 26 * 60, true),
          DemoNotice(0, 7004, 9004, 301, 1002,
                     "报告写得很详细，第三页的数据很有说服力，建议把第二部分的图表也放进下次的例会材料里。",
                     40 * 60, true),
          DemoNotice(1, 0, 9002, 301, 1002, "", 3 * 24 * 60, true),
          DemoNotice(0, 0, 9021, 321, 1006, "我报名！需要带午饭吗？", 5 * 24 * 60, true),
          DemoNotice(1, 0, 9005, 301, 1004, "", 400 * 24 * 60, true)})
        QVERIFY(storetest::Store(kDemoUser, read));

    emit DatabaseManager::instance()->LoadAllNoticeMessageSignal(kDemoUser, 0, 10);
    // Nothing here calls show(); the form has to appear by itself after the load request.
    QTRY_VERIFY(form->isVisible());
    QVERIFY(noticetest::WaitForReplies(form));
    QTRY_VERIFY_WITH_TIMEOUT(PortraitsLoaded(form), 20000);
    QTest::qWait(400);  // the slide-in has ended
    QCOMPARE(form->width(), 406);

    // Names, circles and activities from the demo platform.
    const QList<QLabel*> nicknames = form->findChildren<QLabel*>(QStringLiteral("nickname_label_"));
    // Rows are expected newest first: index 0 is the 12-minute-old notice from user 1003, index 2
    // the 60-minute-old one from circle 311.
    QCOMPARE(nicknames.size(), 8);
    QCOMPARE(nicknames.at(0)->text(), QString::fromUtf8("王芳"));
    QCOMPARE(form->findChildren<QPushButton*>(QStringLiteral("group_name_button_")).at(2)->text(),
             QString::fromUtf8("数学兴趣圈"));
    QVERIFY(!noticetest::SaveScreenshot(form, QStringLiteral("notice-list")).isEmpty());

    QScrollBar* bar = form->findChild<ListForm*>()->verticalScrollBar();
    bar->setValue(bar->maximum());
    QTest::qWait(100);
    QVERIFY(!noticetest::SaveScreenshot(form, QStringLiteral("notice-list-end")).isEmpty());
    // The list over its window, as the screen shows them.
    const QPixmap screen =
        window->screen()->grabWindow(0, window->x(), window->y(), window->width(), window->height());
    // The inner call first saves the window's own rendering and returns its path; the screen
    // picture then overwrites that file. If the first save failed, the path is empty and the
    // second save fails too.
    QVERIFY(screen.save(noticetest::SaveScreenshot(window.get(), QStringLiteral("notice-list-window"))));
    form->close();
}

void NoticeScreenshotTest::EmptyList()
{
    QVERIFY(storetest::ResetStore());
    auto window = MainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto* form = new MessageForm(window.get());
    emit DatabaseManager::instance()->LoadAllNoticeMessageSignal(kDemoUser, 0, 10);
    QTRY_VERIFY(form->isVisible());
    QTest::qWait(400);
    const QList<QLabel*> labels = form->findChildren<QLabel*>();
    // A notice row brings labels of its own, such as the nickname, so a single label proves that
    // no row was made.
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first()->text(), QString::fromUtf8("没有更多了"));
    QVERIFY(!noticetest::SaveScreenshot(form, QStringLiteral("notice-list-empty")).isEmpty());
    form->close();
}

void NoticeScreenshotTest::DetailPanelPlaceholders_data()
{
    QTest::addColumn<bool>("deleted");
    QTest::newRow("deleted") << true;
    QTest::newRow("load-failed") << false;
}

// The two rows reach different placeholders: "deleted" opens activity 9999, while "load-failed"
// opens 9101 and has the role request answered with 503.
void NoticeScreenshotTest::DetailPanelPlaceholders()
{
    QFETCH(bool, deleted);
    MessageBoxForm::ResetSeam();
    MessageBoxForm::SetNextAnswer(1);
    // The failing reply has to be in place before ShowMessageDetailForm sets the panel loading.
    if (!deleted)
        noticetest::Prepare()->SetJsonReply(QStringLiteral("GET"), QStringLiteral("/kqgroup-my-role/"), 503,
                                            QJsonObject{{QStringLiteral("detail"), QStringLiteral("error")}});
    auto window = MainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto* detail = new MessageDetailForm(window.get());
    // Fills the lower right of the 1440 x 900 window exactly: 402 + 1038 = 1440 and 88 + 812 =
    // 900.
    detail->setGeometry(402, 88, 1038, 812);
    const QVector<VLNoticeMessage> notices{
        DemoNotice(0, 7201, deleted ? 9999 : 9101, 302, 1002, "这条动态还在吗？", 5),
        DemoNotice(1, 7202, 9103, 302, 1003, "", 30, true)};
    detail->ShowMessageDetailForm(notices, notices.first());
    detail->show();
    ContentExceptionWidget* placeholder = deleted ? detail->deleted_widget() : detail->load_failed_widget();
    QTRY_VERIFY_WITH_TIMEOUT(placeholder->isVisible(), 20000);
    QVERIFY(noticetest::WaitForReplies(window.get()));
    QTRY_VERIFY_WITH_TIMEOUT(PortraitsLoaded(detail), 20000);
    QVERIFY(!noticetest::SaveScreenshot(window.get(), deleted ? QStringLiteral("notice-detail-deleted")
                                                              : QStringLiteral("notice-detail-load-failed"))
                 .isEmpty());
    // Takes the 503 away again, as later tests in this process get the same platform.
    noticetest::Prepare()->ClearReplies();
}
