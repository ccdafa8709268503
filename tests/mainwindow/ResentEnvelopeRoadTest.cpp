#include "ResentEnvelopeRoadTest.h"

#include "ChatEnvelopeJson.h"
#include "ClientPlatform.h"
#include "MainWindowTestSupport.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/MainFormContentWidget.h"
#include "mainwindow/MainFormTopWidget.h"
#include "notices/MessageForm.h"
#include "realtime/VLSocketClient.h"
#include "realtime/store/DatabaseManager.h"
#include "widgets/list/ListForm.h"
#include "widgets/list/ListFormItemWidget.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using vltest::Activity;
using vltest::Block;
using vltest::ChatEnvelope;
using vltest::Comment;

namespace {

constexpr int kWait = 20000;
constexpr int kOther = 1002;

// An activity of another member in the circle and a comment on it: a count
// on the circle's row and a notice.
QJsonObject ActivityAndComment(int circle, int activity, int comment, const QString& text)
{
    return ChatEnvelope(
        {Block({Activity(kOther, circle, activity)}, {Comment(kOther, circle, activity, comment, text)})});
}

QString UnreadBadge(const QWidget* top_bar)
{
    const auto* badge = top_bar->findChild<QLabel*>(QStringLiteral("unread_badge_label_"));
    return badge->isHidden() ? QString() : badge->text();
}

// The store's unread notices, as a top bar made now shows them.
QString StoredUnread()
{
    MainFormTopWidget fresh;
    mwtest::WaitForStore();
    return UnreadBadge(&fresh);
}

// How many rows of the notice list show the text.
int RowsShowing(const MessageForm* form, const QString& text)
{
    int rows = 0;
    for (const ListFormItemWidget* row : form->findChild<ListForm*>()->item_widget_list_) {
        const auto* label = row->findChild<QLabel*>(QStringLiteral("message_text_label_"));
        if (label && label->text() == text)
            ++rows;
    }
    return rows;
}

}  // namespace

void ResentEnvelopeRoadTest::initTestCase()
{
    mwtest::StartClientServices();
    QVERIFY(journal_dir_.isValid());
    vltest::FakePlatform::Options options;
    options.chat_mailbox = journal_dir_.filePath(QStringLiteral("mailbox.jsonl"));
    platform_ = vltest::StartClientPlatform(options);
    QVERIFY(platform_);
    mailbox_ = std::make_unique<vltest::ChatMailbox>(platform_.get(), options.chat_mailbox);
}

void ResentEnvelopeRoadTest::cleanupTestCase()
{
    VLSocketClient::instance()->Disconnect();
    VLSocketClient::instance()->SetReconnectDelay(5000, 25000);
    platform_->Stop();
}

void ResentEnvelopeRoadTest::StoredCountedAndShownOnce()
{
    mwtest::SaveSession(mwtest::Memberships({7}));
    mwtest::SetListReplies(platform_.get(), mwtest::Memberships({7}),
                           QJsonArray{mwtest::Favo(101, 71, 7), mwtest::Favo(102, 72, 7)});
    // The circle page and the notice rows ask for the circles; a failure
    // there would toast over the list.
    for (int circle : {71, 72})
        platform_->SetJsonReply(QStringLiteral("GET"), QStringLiteral("/kqgroup/%1/").arg(circle), 200,
                                QJsonObject{{QStringLiteral("id"), circle},
                                            {QStringLiteral("name"), QStringLiteral("圈%1").arg(circle)},
                                            {QStringLiteral("is_member"), true}});
    // Nothing unread or counted is left over from other tests.
    DatabaseManager* store = DatabaseManager::instance();
    emit store->SetAllNoticeMessageReadSignal(mwtest::kUserId);
    for (int circle : {71, 72})
        emit store->DeleteGroupMessageSignal(mwtest::kUserId, circle);
    mwtest::WaitForStore();

    std::unique_ptr<MainForm> window = mwtest::OpenMainWindow();
    QVERIFY(window);
    const QWidget* content = window->content_widget();
    QTRY_VERIFY_WITH_TIMEOUT(mwtest::RowOf(content, 71) && mwtest::RowOf(content, 72), kWait);
    mwtest::WaitForStore();
    VLSocketClient* client = VLSocketClient::instance();
    client->SetReconnectDelay(100, 400);
    client->Connect(mwtest::kUserId, "main-window-test-session");
    QTRY_COMPARE_WITH_TIMEOUT(platform_->ConnectedClients(QStringLiteral("/chat")), 1, kWait);

    const QString first = mailbox_->Post(ActivityAndComment(72, 9301, 7301, QStringLiteral("第一条评论")));
    QTRY_COMPARE_WITH_TIMEOUT(mailbox_->AcknowledgementsOf(first), 1, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(mwtest::Badge(content, 72), QStringLiteral("1"), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(UnreadBadge(window.get()), QStringLiteral("1"), kWait);

    // Sent again: answered again. An envelope after it shows when everything
    // of the resent one would have been handled.
    QCOMPARE(mailbox_->Resend(first), 1);
    QTRY_COMPARE_WITH_TIMEOUT(mailbox_->AcknowledgementsOf(first), 2, kWait);
    mailbox_->Post(ActivityAndComment(71, 9302, 7302, QStringLiteral("第二条评论")));
    QTRY_COMPARE_WITH_TIMEOUT(mwtest::Badge(content, 71), QStringLiteral("1"), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(UnreadBadge(window.get()), QStringLiteral("2"), kWait);
    mwtest::WaitForStore();
    QCOMPARE(mwtest::Badge(content, 72), QStringLiteral("1"));
    QCOMPARE(UnreadBadge(window.get()), QStringLiteral("2"));
    QCOMPARE(StoredUnread(), QStringLiteral("2"));

    // A new login, as after a restart of the client: what it handled before
    // is known to the store alone, which keeps the notice once. (The
    // circle's count is kept per circle, not per activity; it is the
    // memory's alone.)
    client->Disconnect();
    // The count below is of the new connection, not of the closing one.
    QTRY_COMPARE_WITH_TIMEOUT(platform_->ConnectedClients(QStringLiteral("/chat")), 0, kWait);
    client->Connect(mwtest::kUserId, "main-window-test-session");
    QTRY_COMPARE_WITH_TIMEOUT(platform_->ConnectedClients(QStringLiteral("/chat")), 1, kWait);
    QCOMPARE(mailbox_->Resend(first), 1);
    QTRY_COMPARE_WITH_TIMEOUT(mailbox_->AcknowledgementsOf(first), 3, kWait);
    mailbox_->Post(ActivityAndComment(71, 9303, 7303, QStringLiteral("第三条评论")));
    QTRY_COMPARE_WITH_TIMEOUT(mwtest::Badge(content, 71), QStringLiteral("2"), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(UnreadBadge(window.get()), QStringLiteral("3"), kWait);
    mwtest::WaitForStore();
    QCOMPARE(UnreadBadge(window.get()), QStringLiteral("3"));
    QCOMPARE(StoredUnread(), QStringLiteral("3"));

    // The notice list shows each comment once.
    window->findChild<QPushButton*>(QStringLiteral("message_push_button_"))->click();
    auto* notices = window->findChild<MessageForm*>();
    QVERIFY(notices);
    QTRY_VERIFY_WITH_TIMEOUT(notices->isVisible(), kWait);
    for (const QString& text :
         {QStringLiteral("第一条评论"), QStringLiteral("第二条评论"), QStringLiteral("第三条评论")})
        QCOMPARE(RowsShowing(notices, text), 1);
    notices->close();
    client->Disconnect();
    mwtest::WaitForStore();
}
