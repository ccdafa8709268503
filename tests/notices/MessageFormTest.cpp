#include "MessageFormTest.h"

#include "../realtime_store/StoreTestSupport.h"
#include "ChatEnvelopeJson.h"
#include "NoticeTestSupport.h"
#include "common/SignalForwarder.h"
#include "notices/MessageForm.h"
#include "notices/MessageItemWidget.h"
#include "realtime/VLSocketClient.h"
#include "realtime/store/DatabaseManager.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/WidgetAccessHelper.h"
#include "widgets/list/ListForm.h"
#include "widgets/list/ListFormCustomWidget.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <memory>

Q_DECLARE_METATYPE(storetest::DamagedFile)

namespace {

constexpr int kUser = 1001;

VLNoticeMessage Numbered(int n)
{
    VLNoticeMessage notice;
    notice.message_type = n % 3;
    notice.message_id = 7000 + n;
    notice.activity_id = 9001;
    notice.group_id = 301;
    notice.message_from = 3001;
    notice.message_text = QString::fromUtf8("第%1条").arg(n);
    notice.send_date = QDateTime(QDate(2024, 3, 1), QTime(8, 0), Qt::UTC).addSecs(60 * n);
    return notice;
}

// Stores notices 1..count for the user; the newest is the last.
void StoreNumbered(int count)
{
    for (int n = 1; n <= count; ++n)
        emit DatabaseManager::instance()->StoreNoticeMessageSignal(kUser, Numbered(n));
    storetest::WaitForStore();
}

ListForm* List(MessageForm* form)
{
    return form->findChild<ListForm*>();
}

// The texts of the rows in list order; the end-of-list row as "end".
QStringList Rows(MessageForm* form)
{
    QStringList rows;
    for (ListFormItemWidget* row : List(form)->item_widget_list_) {
        if (row->objectName() == QLatin1String("end_of_list_row_")) {
            rows.append(row->findChild<QLabel*>()->text() == QString::fromUtf8("没有更多了")
                            ? QStringLiteral("end")
                            : QStringLiteral("?"));
        } else if (auto* text = row->findChild<QLabel*>(QStringLiteral("message_text_label_"))) {
            rows.append(text->text());
        }
    }
    return rows;
}

QStringList Newest(int count, int from)
{
    QStringList texts;
    for (int n = from; n > from - count && n > 0; --n)
        texts.append(QString::fromUtf8("第%1条").arg(n));
    return texts;
}

// What the main window does on the message button: ask for the first page.
void PressMessageButton()
{
    emit DatabaseManager::instance()->LoadAllNoticeMessageSignal(kUser, 0, 10);
}

// Waits until the list has slid in and laid out the rows it has, so that
// the scroll bar's range is the rows'.
bool WaitForSettledList(MessageForm* form)
{
    const bool slid_in = QTest::qWaitFor([form] { return !form->findChild<QPropertyAnimation*>(); }, 5000);
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return slid_in;
}

// Closing the list hands the keyboard focus back to the X server. With no
// window of ours to take it, the application turns inactive a moment later,
// and Qt then closes every popup, also a list opened again meanwhile: waits
// until that has happened, when it is to come.
void WaitForFocusToLeave(bool was_active)
{
    if (was_active)
        QTest::qWaitFor([] { return QGuiApplication::applicationState() != Qt::ApplicationActive; }, 3000);
}

void ScrollToEnd(MessageForm* form)
{
    QScrollBar* bar = List(form)->verticalScrollBar();
    bar->setValue(bar->maximum());
}

}  // namespace

MessageFormTest::MessageFormTest() = default;
MessageFormTest::~MessageFormTest() = default;

void MessageFormTest::initTestCase()
{
    vltest::FakePlatform* platform = noticetest::Prepare();
    QVERIFY(platform);
    platform->ClearReplies();
    noticetest::SetSenderReply(3001, QString::fromUtf8("张伟"), QString());
    noticetest::SetActivityReply(9001,
                                 QJsonObject{{QStringLiteral("id"), 9001},
                                             {QStringLiteral("type"), QStringLiteral("default")},
                                             {QStringLiteral("words"), QString::fromUtf8("周五开教研例会")}});
    noticetest::SetCircleReply(301, QString::fromUtf8("教研室"));
}

void MessageFormTest::init()
{
    noticetest::SetCurrentUser(kUser);
    QVERIFY(storetest::ResetStore());
    MessageBoxForm::ResetSeam();
    // The main window over which the list lies.
    main_window_ = std::make_unique<QWidget>();
    main_window_->setGeometry(100, 60, 1200, 800);
    main_window_->show();
    // Exposed, not active: other GUI tests share the X server and may hold the focus.
    QVERIFY(QTest::qWaitForWindowExposed(main_window_.get()));
    WidgetAccessHelper::instance()->SetMainForm(main_window_.get());
    form_ = new MessageForm(main_window_.get());
}

void MessageFormTest::cleanup()
{
    QVERIFY(noticetest::WaitForReplies(form_));
    main_window_.reset();
    storetest::WaitForStore();
}

void MessageFormTest::OpensOnTheFirstPageAndPagesOn_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("first_page_rows");
    QTest::addColumn<int>("pages_asked");  // by the list itself, scrolling to the end each time

    QTest::newRow("no notices") << 0 << 0 << 0;
    QTest::newRow("three") << 3 << 3 << 0;
    QTest::newRow("exactly ten") << 10 << 10 << 1;
    QTest::newRow("twenty-five") << 25 << 10 << 2;
}

void MessageFormTest::OpensOnTheFirstPageAndPagesOn()
{
    QFETCH(int, stored);
    QFETCH(int, first_page_rows);
    QFETCH(int, pages_asked);

    StoreNumbered(stored);
    QSignalSpy opened(SignalForwarder::instance(), &SignalForwarder::MessageFormStateChanged);
    QVERIFY(form_->isHidden());
    PressMessageButton();
    QTRY_VERIFY(form_->isVisible());
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.first().first().toBool(), true);
    QStringList first_page = Newest(first_page_rows, stored);
    if (first_page_rows < 10)
        first_page.append(QStringLiteral("end"));
    QCOMPARE(Rows(form_), first_page);

    QSignalSpy asked(DatabaseManager::instance(), &DatabaseManager::LoadAllNoticeMessageSignal);
    for (int page = 1; page <= 4; ++page) {
        QVERIFY(noticetest::WaitForReplies(form_));
        QVERIFY(WaitForSettledList(form_));
        ScrollToEnd(form_);
        storetest::WaitForStore();
        QCoreApplication::processEvents();
    }
    QCOMPARE(asked.count(), pages_asked);
    for (int i = 0; i < asked.count(); ++i)
        QCOMPARE(asked.at(i), (QVariantList{kUser, i + 1, 10}));
    QStringList all = Newest(stored, stored);
    all.append(QStringLiteral("end"));
    QCOMPARE(Rows(form_), all);
}

void MessageFormTest::AsksForOnePageAtATime()
{
    StoreNumbered(25);
    PressMessageButton();
    QTRY_VERIFY(form_->isVisible());
    QVERIFY(noticetest::WaitForReplies(form_));
    QVERIFY(WaitForSettledList(form_));
    QSignalSpy asked(DatabaseManager::instance(), &DatabaseManager::LoadAllNoticeMessageSignal);
    QScrollBar* bar = List(form_)->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    bar->setValue(bar->maximum() - 1);
    bar->setValue(bar->maximum());
    QCOMPARE(asked.count(), 1);
    QTRY_COMPARE(Rows(form_).size(), 20);
}

void MessageFormTest::SlidesInFromTheRightEdge()
{
    StoreNumbered(2);
    PressMessageButton();
    QTRY_VERIFY(form_->isVisible());
    const QRect window = main_window_->geometry();
    // Without the main window's top bar the list takes all but the borders.
    const int height = window.height() - 6;
    const QRect end(window.x() + window.width() - 406 - 2, window.y() + window.height() - 2 - height, 406,
                    height);
    QVERIFY(form_->geometry().width() < 406);
    QTRY_COMPARE(form_->geometry(), end);
}

void MessageFormTest::ArrivingNoticesAreStoredAndCounted()
{
    QSignalSpy counted(SignalForwarder::instance(), &SignalForwarder::IncreaseUnreadMessageCount);
    // The chat channel emits from its network thread.
    QThread* network = QThread::create([] {
        emit SignalForwarder::instance()->NewMessageList({Numbered(1), Numbered(2), Numbered(3)});
    });
    network->start();
    network->wait();
    delete network;
    QTRY_COMPARE(counted.count(), 1);
    QCOMPARE(counted.first().first().toInt(), 3);
    storetest::WaitForStore();
    QCOMPARE(storetest::CountUnread(kUser), std::optional<int>(3));

    // Two of them sent again (the client had restarted) beside a new one:
    // only the new one is stored and counted.
    std::unique_ptr<QThread> again(QThread::create([] {
        emit SignalForwarder::instance()->NewMessageList({Numbered(2), Numbered(4), Numbered(3)});
    }));
    again->start();
    again->wait();
    QTRY_COMPARE(counted.count(), 2);
    QCOMPARE(counted.last().first().toInt(), 1);
    storetest::WaitForStore();
    QCOMPARE(storetest::CountUnread(kUser), std::optional<int>(4));

    // Stored notices show on the next page load, not at once.
    QVERIFY(form_->isHidden());
    QCOMPARE(Rows(form_), QStringList());
    PressMessageButton();
    QTRY_VERIFY(form_->isVisible());
    QCOMPARE(Rows(form_), (QStringList{Newest(4, 4) << QStringLiteral("end")}));
}

void MessageFormTest::CommentsSharingLowBitsAreBothListed()
{
    // Comments 5 and 2^32 + 5 on one activity by one author, in one envelope
    // of the chat channel: the record's field keeps 5 of both.
    vltest::ChatMailbox* mailbox = noticetest::Mailbox();
    QVERIFY(mailbox);
    VLSocketClient* client = VLSocketClient::instance();
    client->SetReconnectDelay(100, 400);
    client->Connect(kUser, "notice-list-test-session");
    const auto disconnect = qScopeGuard([client] {
        client->Disconnect();
        client->SetReconnectDelay(5000, 25000);
    });
    QTRY_COMPARE_WITH_TIMEOUT(noticetest::Prepare()->ConnectedClients(QStringLiteral("/chat")), 1, 20000);
    QSignalSpy counted(SignalForwarder::instance(), &SignalForwarder::IncreaseUnreadMessageCount);
    const qint64 far_five = (Q_INT64_C(1) << 32) + 5;
    const QString id = mailbox->Post(vltest::ChatEnvelope({vltest::Block(
        {}, {vltest::Comment(3001, 301, 9001, 5, QString::fromUtf8("第五条")),
             vltest::Comment(3001, 301, 9001, far_five, QString::fromUtf8("远处的第五条"))})}));
    QVERIFY(!id.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(mailbox->AcknowledgementsOf(id), 1, 20000);

    // Both new to the user, both stored.
    QTRY_COMPARE_WITH_TIMEOUT(counted.count(), 1, 20000);
    QCOMPARE(counted.first().first().toInt(), 2);
    storetest::WaitForStore();
    QCOMPARE(storetest::CountUnread(kUser), std::optional<int>(2));

    // Both listed.
    PressMessageButton();
    QTRY_VERIFY(form_->isVisible());
    QStringList rows = Rows(form_);
    std::sort(rows.begin(), rows.end());
    QCOMPARE(rows, (QStringList{QString::fromUtf8("end"), QString::fromUtf8("第五条"),
                                QString::fromUtf8("远处的第五条")}));
}

void MessageFormTest::ClickAnnouncesTheNotice()
{
    StoreNumbered(3);
    // The same page twice (both notice lists listen to the store's pages).
    PressMessageButton();
    PressMessageButton();
    QTRY_COMPARE(Rows(form_).size(), 3 + 1 + 3 + 1);

    QStringList order;
    SignalForwarder* hub = SignalForwarder::instance();
    QObject receiver;
    for (auto [signal, name] :
         {std::pair{&SignalForwarder::HideGroupSearchResultListForm, "HideGroupSearchResultListForm"},
          std::pair{&SignalForwarder::HideCheckOrgInfoForm, "HideCheckOrgInfoForm"},
          std::pair{&SignalForwarder::HideCreateGroupForm, "HideCreateGroupForm"},
          std::pair{&SignalForwarder::HideImportMemberForm, "HideImportMemberForm"}}) {
        const QString text = QLatin1String(name);
        connect(hub, signal, &receiver, [&order, text] { order.append(text); });
    }
    QVector<VLNoticeMessage> handed_over;
    VLNoticeMessage clicked;
    connect(hub, &SignalForwarder::ShowMessageDetailForm, &receiver,
            [&](const QVector<VLNoticeMessage>& notices, const VLNoticeMessage& notice) {
                order.append(QStringLiteral("ShowMessageDetailForm"));
                handed_over = notices;
                clicked = notice;
            });

    auto* row = qobject_cast<MessageItemWidget*>(List(form_)->item_widget_list_.at(1));
    QVERIFY(row);
    QTest::mouseClick(row, Qt::LeftButton);
    QCOMPARE(order,
             (QStringList{QStringLiteral("HideGroupSearchResultListForm"),
                          QStringLiteral("HideCheckOrgInfoForm"), QStringLiteral("HideCreateGroupForm"),
                          QStringLiteral("HideImportMemberForm"), QStringLiteral("ShowMessageDetailForm")}));
    QCOMPARE(clicked.message_text, QString::fromUtf8("第2条"));
    QCOMPARE(handed_over.size(), 6);
    for (const VLNoticeMessage& notice : qAsConst(handed_over))
        QCOMPARE(notice.read, notice.id == clicked.id);
    // Both copies of the clicked notice.
    QCOMPARE(std::count_if(handed_over.begin(), handed_over.end(),
                           [](const VLNoticeMessage& n) { return n.read; }),
             2);
}

void MessageFormTest::ClosingEndsTheVisit()
{
    StoreNumbered(25);
    // What the main window does when the list closes without the detail panel.
    QObject main_window_part;
    connect(SignalForwarder::instance(), &SignalForwarder::SendMessageFormScrollValue, &main_window_part,
            [this](int) { form_->ClearMessageList(); });
    QSignalSpy state(SignalForwarder::instance(), &SignalForwarder::MessageFormStateChanged);
    QSignalSpy scroll(SignalForwarder::instance(), &SignalForwarder::SendMessageFormScrollValue);

    PressMessageButton();
    QTRY_VERIFY(form_->isVisible());
    QVERIFY(noticetest::WaitForReplies(form_));
    QVERIFY(WaitForSettledList(form_));
    QSignalSpy asked(DatabaseManager::instance(), &DatabaseManager::LoadAllNoticeMessageSignal);
    ScrollToEnd(form_);
    QCOMPARE(asked.count(), 1);
    const int scrolled_to = List(form_)->verticalScrollBar()->value();
    // Closed before the asked page is back.
    const bool was_active = QGuiApplication::applicationState() == Qt::ApplicationActive;
    form_->close();
    QCOMPARE(scroll.count(), 1);
    QCOMPARE(scroll.first().first().toInt(), scrolled_to);
    QCOMPARE(state.last().first().toBool(), false);

    storetest::WaitForStore();
    QCoreApplication::processEvents();
    QVERIFY(form_->isHidden());
    QCOMPARE(Rows(form_), QStringList());
    WaitForFocusToLeave(was_active);

    // The next visit starts from page 0 at the list's top, and pages on
    // from there.
    PressMessageButton();
    QTRY_VERIFY(form_->isVisible());
    QCOMPARE(Rows(form_), Newest(10, 25));
    QVERIFY(noticetest::WaitForReplies(form_));
    QVERIFY(WaitForSettledList(form_));
    QCOMPARE(List(form_)->verticalScrollBar()->value(), 0);
    ScrollToEnd(form_);
    QCOMPARE(asked.count(), 3);  // with the button's first page
    QCOMPARE(asked.last(), (QVariantList{kUser, 1, 10}));
    QTRY_COMPARE(Rows(form_), Newest(20, 25));
}

void MessageFormTest::FailingLookUpsLeaveTheListOpen()
{
    // The sender's profile cannot be loaded for any row. A toast would take
    // the focus and close the list (ending the visit): the user is told once
    // the list has closed, once for all its rows.
    noticetest::Prepare()->SetJsonReply(QStringLiteral("GET"), QStringLiteral("/kquser-brief/3001/"), 500,
                                        QJsonObject{{QStringLiteral("detail"), QStringLiteral("error")}});
    const auto restore =
        qScopeGuard([] { noticetest::SetSenderReply(3001, QString::fromUtf8("张伟"), QString()); });
    MessageBoxForm::SetNextAnswer(1);
    StoreNumbered(3);
    QSignalSpy state(SignalForwarder::instance(), &SignalForwarder::MessageFormStateChanged);
    PressMessageButton();
    QTRY_VERIFY(form_->isVisible());
    QVERIFY(noticetest::WaitForReplies(form_));
    QVERIFY(!QTest::qWaitFor([] { return !MessageBoxForm::ShownBoxes().isEmpty(); }, 300));
    QVERIFY(form_->isVisible());
    QCOMPARE(state.count(), 1);
    QCOMPARE(Rows(form_), Newest(3, 3) << QStringLiteral("end"));

    const bool was_active = QGuiApplication::applicationState() == Qt::ApplicationActive;
    form_->close();
    QTRY_COMPARE(MessageBoxForm::ShownBoxes().size(), 1);
    QCOMPARE(MessageBoxForm::ShownBoxes().first().type, 1);
    QCOMPARE(MessageBoxForm::ShownBoxes().first().text, QString::fromUtf8("加载失败，请重新尝试"));
    QVERIFY(!QTest::qWaitFor([] { return MessageBoxForm::ShownBoxes().size() > 1; }, 300));
    WaitForFocusToLeave(was_active);
}

void MessageFormTest::UnreadableStoreFileStillOpensTheList_data()
{
    QTest::addColumn<storetest::DamagedFile>("damage");
    QTest::newRow("garbage") << storetest::DamagedFile::Garbage;
    QTest::newRow("cut in half") << storetest::DamagedFile::CutInHalf;
    QTest::newRow("another program's database") << storetest::DamagedFile::OtherProgramsDatabase;
}

void MessageFormTest::UnreadableStoreFileStillOpensTheList()
{
    // The store's file as a start-up finds it.
    QFETCH(storetest::DamagedFile, damage);
    QVERIFY(storetest::PutDamagedFile(damage));
    const QByteArray before = storetest::FileBytes(storetest::StoreFilePath());
    emit DatabaseManager::instance()->InitDatabaseSignal();
    storetest::WaitForStore();
    QObject main_window_part;
    connect(SignalForwarder::instance(), &SignalForwarder::SendMessageFormScrollValue, &main_window_part,
            [this](int) { form_->ClearMessageList(); });

    // A notice of this run is stored and counted, and the list opens on it.
    QSignalSpy counted(SignalForwarder::instance(), &SignalForwarder::IncreaseUnreadMessageCount);
    emit SignalForwarder::instance()->NewMessageList({Numbered(1)});
    QTRY_COMPARE(counted.count(), 1);
    MessageBoxForm::SetNextAnswer(1);
    PressMessageButton();
    QTRY_VERIFY(form_->isVisible());
    QCOMPARE(Rows(form_), (QStringList{QString::fromUtf8("第1条"), QStringLiteral("end")}));
    QVERIFY(noticetest::WaitForReplies(form_));
    // The user is told that earlier notices cannot be read once the list
    // has closed (a toast would close it), and not on the next visit.
    QVERIFY(!QTest::qWaitFor([] { return !MessageBoxForm::ShownBoxes().isEmpty(); }, 300));
    QVERIFY(form_->isVisible());
    bool was_active = QGuiApplication::applicationState() == Qt::ApplicationActive;
    form_->close();
    QTRY_COMPARE(MessageBoxForm::ShownBoxes().size(), 1);
    QCOMPARE(MessageBoxForm::ShownBoxes().first().type, 1);
    QCOMPARE(MessageBoxForm::ShownBoxes().first().text,
             QString::fromUtf8("本地消息记录无法读取，之前的消息无法查看"));
    WaitForFocusToLeave(was_active);

    PressMessageButton();
    QTRY_VERIFY(form_->isVisible());
    QCOMPARE(Rows(form_), (QStringList{QString::fromUtf8("第1条"), QStringLiteral("end")}));
    QVERIFY(noticetest::WaitForReplies(form_));
    was_active = QGuiApplication::applicationState() == Qt::ApplicationActive;
    form_->close();
    QVERIFY(!QTest::qWaitFor([] { return MessageBoxForm::ShownBoxes().size() > 1; }, 300));
    WaitForFocusToLeave(was_active);

    // The file is as it was, for whoever recovers it.
    storetest::WaitForStore();
    QVERIFY(storetest::FileBytes(storetest::StoreFilePath()) == before);
}
