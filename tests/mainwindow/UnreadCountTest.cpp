#include "UnreadCountTest.h"

#include "ClientPlatform.h"
#include "LogCapture.h"
#include "MainWindowTestSupport.h"
#include "circles/FavoGroupItemWidget.h"
#include "circles/GroupMessageNoticeWidget.h"
#include "common/SignalForwarder.h"
#include "mainwindow/MainFormContentWidget.h"
#include "realtime/store/DatabaseManager.h"
#include "widgets/list/ListForm.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

const QString kFinish = QStringLiteral("MainFormContentWidget::finish");

// Two organisations and circles outside them:
//   organisation 7: 71, 72, 73   organisation 8: 81   none: 91, 92
QJsonArray Favos()
{
    return QJsonArray{mwtest::Favo(101, 71, 7), mwtest::Favo(102, 72, 7), mwtest::Favo(103, 73, 7),
                      mwtest::Favo(201, 81, 8), mwtest::Favo(301, 91, 0), mwtest::Favo(302, 92, 0)};
}

ListForm* OrgList(const QWidget* content)
{
    return content->findChild<ListForm*>(QStringLiteral("org_group_list_form_"));
}

ListForm* NormalList(const QWidget* content)
{
    return content->findChild<ListForm*>(QStringLiteral("normal_group_list_form_"));
}

using mwtest::Badge;
using mwtest::RowOf;

bool DotShown(const QWidget* content, const char* name)
{
    return content->findChild<QLabel*>(QLatin1String(name))->isVisibleTo(content);
}

// Counts as the real-time client delivers them: emitted on its own thread.
void ReceiveFromOtherThread(const QVector<VLGroupMessagePair>& pairs)
{
    std::unique_ptr<QThread> sender(
        QThread::create([pairs]() { emit SignalForwarder::instance()->ReceiveGroupMessages(pairs); }));
    sender->start();
    sender->wait();
    QCoreApplication::sendPostedEvents();
}

// "group:count" pairs, separated by spaces; batches separated by "|".
QVector<QVector<VLGroupMessagePair>> Batches(const QString& entries)
{
    QVector<QVector<VLGroupMessagePair>> batches;
    for (const QString& batch : entries.split(QLatin1Char('|'))) {
        QVector<VLGroupMessagePair> pairs;
        for (const QString& pair : batch.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            pairs.append(VLGroupMessagePair(pair.section(QLatin1Char(':'), 0, 0).toInt(),
                                            pair.section(QLatin1Char(':'), 1, 1).toInt()));
        }
        batches.append(pairs);
    }
    return batches;
}

}  // namespace

void UnreadCountTest::initTestCase()
{
    mwtest::StartClientServices();
    platform_ = vltest::StartClientPlatform();
    QVERIFY(platform_);
}

void UnreadCountTest::init()
{
    mwtest::SaveSession(mwtest::Memberships({7, 8}));
    mwtest::ClearListCache();
    mwtest::SetListReplies(platform_.get(), mwtest::Memberships({7, 8}), Favos());
    // No counts are left over from an earlier test.
    for (int group : {71, 72, 73, 81, 91, 92, 99}) {
        emit DatabaseManager::instance()->DeleteGroupMessageSignal(mwtest::kUserId, group);
    }
    mwtest::WaitForStore();
}

void UnreadCountTest::CountsMoveAndShow_data()
{
    QTest::addColumn<QString>("batches");
    QTest::addColumn<QStringList>("org_rows");
    QTest::addColumn<QStringList>("normal_rows");
    QTest::addColumn<QString>("badges");  // group:text of every row with a badge
    QTest::addColumn<bool>("org_dot");
    QTest::addColumn<bool>("normal_dot");
    QTest::addColumn<QString>("stored");  // what the store was told, in order
    const QStringList moved_73 = {"H7", "73", "71", "72", "H8", "81"};
    const QStringList unchanged = {"H7", "71", "72", "73", "H8", "81"};
    const QStringList normal = {"H0", "91", "92"};
    QTest::newRow("third circle to the top")
        << "73:3" << moved_73 << normal << "73:3" << true << false << "insert 73 3";
    QTest::newRow("first circle stays")
        << "71:1" << unchanged << normal << "71:1" << true << false << "insert 71 1";
    QTest::newRow("counts add up") << "72:40|72:59" << QStringList({"H7", "72", "71", "73", "H8", "81"})
                                   << normal << "72:99" << true << false << "insert 72 40, update 72 99";
    QTest::newRow("dots from 100") << "72:60|72:40" << QStringList({"H7", "72", "71", "73", "H8", "81"})
                                   << normal << QString::fromUtf8("72:\u00B7\u00B7\u00B7") << true << false
                                   << "insert 72 60, update 72 100";
    QTest::newRow("within its own section")
        << "81:2" << unchanged << normal << "81:2" << true << false << "insert 81 2";
    QTest::newRow("outside the organisations")
        << "92:5" << unchanged << QStringList({"H0", "92", "91"}) << "92:5" << false << true << "insert 92 5";
    QTest::newRow("last applied ends first")
        << "72:1 73:2" << QStringList({"H7", "73", "72", "71", "H8", "81"}) << normal << "72:1 73:2" << true
        << false << "insert 72 1, insert 73 2";
    QTest::newRow("unknown circle only stored")
        << "99:4" << unchanged << normal << QString() << false << false << "insert 99 4";
}

void UnreadCountTest::CountsMoveAndShow()
{
    QFETCH(QString, batches);
    QFETCH(QStringList, org_rows);
    QFETCH(QStringList, normal_rows);
    QFETCH(QString, badges);
    QFETCH(bool, org_dot);
    QFETCH(bool, normal_dot);
    QFETCH(QString, stored);
    vltest::LogCapture log;
    MainFormContentWidget content;
    content.resize(1500, 900);
    content.show();
    QVERIFY(log.WaitFor(kFinish));
    mwtest::WaitForStore();  // the store's (empty) answer to the rebuild
    DatabaseManager* store = DatabaseManager::instance();
    QStringList told;
    connect(store, &DatabaseManager::InsertGroupMessageSignal, &content,
            [&told](int user, int group, int count) {
                QCOMPARE(user, mwtest::kUserId);
                told << QStringLiteral("insert %1 %2").arg(group).arg(count);
            });
    connect(store, &DatabaseManager::UpdateGroupMessageSignal, &content,
            [&told](int user, int group, int count) {
                QCOMPARE(user, mwtest::kUserId);
                told << QStringLiteral("update %1 %2").arg(group).arg(count);
            });

    for (const QVector<VLGroupMessagePair>& pairs : Batches(batches)) {
        ReceiveFromOtherThread(pairs);
    }

    QCOMPARE(told.join(QStringLiteral(", ")), stored);
    QCOMPARE(mwtest::RowTexts(OrgList(&content)), org_rows);
    QCOMPARE(mwtest::RowTexts(NormalList(&content)), normal_rows);
    QStringList shown;
    for (int group : {71, 72, 73, 81, 91, 92}) {
        if (!Badge(&content, group).isEmpty()) {
            shown << QStringLiteral("%1:%2").arg(group).arg(Badge(&content, group));
        }
    }
    QCOMPARE(shown.join(QLatin1Char(' ')), badges);
    QCOMPARE(DotShown(&content, "org_group_unread_dot_"), org_dot);
    QCOMPARE(DotShown(&content, "normal_group_unread_dot_"), normal_dot);
    // Only a count of the open circle (71) brings the banner.
    QCOMPARE(content.group_message_notice_widget()->isVisibleTo(&content),
             badges.contains(QStringLiteral("71:")));
}

void UnreadCountTest::OpenCircleBanner()
{
    vltest::LogCapture log;
    MainFormContentWidget content;
    content.resize(1500, 900);
    content.show();
    QVERIFY(log.WaitFor(kFinish));
    mwtest::WaitForStore();
    GroupMessageNoticeWidget* banner = content.group_message_notice_widget();
    QCOMPARE(content.OpenFavo().entity.id, 71);

    ReceiveFromOtherThread({VLGroupMessagePair(71, 5)});
    QVERIFY(banner->isVisibleTo(&content));
    QCOMPARE(banner->notice_label_.text(), QStringLiteral("有5条新动态"));
    ReceiveFromOtherThread({VLGroupMessagePair(72, 2)});
    QCOMPARE(banner->notice_label_.text(), QStringLiteral("有5条新动态"));

    // Not over activity search results.
    emit SignalForwarder::instance()->ShowActivitySearchResults(QStringLiteral("教研"));
    QVERIFY(!banner->isVisibleTo(&content));
    ReceiveFromOtherThread({VLGroupMessagePair(71, 1)});
    QVERIFY(!banner->isVisibleTo(&content));
    QCOMPARE(Badge(&content, 71), QStringLiteral("6"));
    emit SignalForwarder::instance()->QuitSearchActivityMode();
    ReceiveFromOtherThread({VLGroupMessagePair(71, 1)});
    QCOMPARE(banner->notice_label_.text(), QStringLiteral("有7条新动态"));

    // Another circle opens: its page has no banner of the old one.
    QTest::mouseClick(RowOf(&content, 73), Qt::LeftButton);
    QVERIFY(!banner->isVisibleTo(&content));
}

void UnreadCountTest::MovedCurrentRowStaysCurrent()
{
    vltest::LogCapture log;
    MainFormContentWidget content;
    content.resize(1500, 900);
    content.show();
    QVERIFY(QTest::qWaitForWindowExposed(&content));
    QVERIFY(log.WaitFor(kFinish));
    mwtest::WaitForStore();
    QTest::mouseClick(RowOf(&content, 73), Qt::LeftButton);
    const VLFavo before = RowOf(&content, 73)->favo_;
    ListForm* list = OrgList(&content);
    QPointer<FavoGroupItemWidget> old_row = RowOf(&content, 73);

    ReceiveFromOtherThread({VLGroupMessagePair(73, 4)});
    // The moved row is a new row with the old row's record, current as before.
    FavoGroupItemWidget* moved = RowOf(&content, 73);
    QCOMPARE(list->item_widget_list_.indexOf(moved), 1);
    QCOMPARE(moved->favo_.id, before.id);
    QCOMPARE(moved->favo_.entity.name, before.entity.name);
    QCOMPARE(moved->favo_.entity.description, before.entity.description);
    QCOMPARE(moved->findChild<QLabel*>(QStringLiteral("name_label_"))->text(), before.entity.name);
    QCOMPARE(list->latest_selected_widget_, moved);
    QVERIFY(moved->IsSelected());
    QCOMPARE(content.OpenFavo().entity.id, 73);
    QTRY_VERIFY(!old_row);
}

void UnreadCountTest::ReadFeedClearsTheCount()
{
    vltest::LogCapture log;
    MainFormContentWidget content;
    content.resize(1500, 900);
    content.show();
    QVERIFY(log.WaitFor(kFinish));
    mwtest::WaitForStore();
    ReceiveFromOtherThread({VLGroupMessagePair(71, 3), VLGroupMessagePair(72, 1), VLGroupMessagePair(91, 2)});
    QSignalSpy deletes(DatabaseManager::instance(), &DatabaseManager::DeleteGroupMessageSignal);
    QSignalSpy inserts(DatabaseManager::instance(), &DatabaseManager::InsertGroupMessageSignal);
    // The open circle (71) moved below 72 and is still current.
    QCOMPARE(content.OpenFavo().entity.id, 71);

    content.OnRefreshActivityListSucceed();
    QCOMPARE(deletes.count(), 1);
    QCOMPARE(deletes.at(0).at(1).toInt(), 71);
    QCOMPARE(Badge(&content, 71), QString());
    QVERIFY(!content.group_message_notice_widget()->isVisibleTo(&content));
    QVERIFY(DotShown(&content, "org_group_unread_dot_"));  // 72 still counts

    QTest::mouseClick(RowOf(&content, 72), Qt::LeftButton);
    content.OnRefreshActivityListSucceed();
    QVERIFY(!DotShown(&content, "org_group_unread_dot_"));
    QVERIFY(DotShown(&content, "normal_group_unread_dot_"));

    // A later count starts again from the new number, as a new stored row.
    ReceiveFromOtherThread({VLGroupMessagePair(72, 2)});
    QCOMPARE(Badge(&content, 72), QStringLiteral("2"));
    QCOMPARE(inserts.count(), 1);
    QCOMPARE(inserts.at(0).at(2).toInt(), 2);
}

void UnreadCountTest::CountsSurviveARestart()
{
    {
        vltest::LogCapture log;
        MainFormContentWidget earlier_run;
        QVERIFY(log.WaitFor(kFinish));
        mwtest::WaitForStore();
        ReceiveFromOtherThread(
            {VLGroupMessagePair(72, 3), VLGroupMessagePair(73, 120), VLGroupMessagePair(92, 1)});
        mwtest::WaitForStore();
    }
    // The next start builds the lists from the cache and the store answers.
    vltest::LogCapture log;
    MainFormContentWidget content;
    mwtest::WaitForStore();
    QCoreApplication::sendPostedEvents();
    QTRY_COMPARE_WITH_TIMEOUT(Badge(&content, 73), QString::fromUtf8("\u00B7\u00B7\u00B7"), 20000);
    QCOMPARE(Badge(&content, 72), QStringLiteral("3"));
    QCOMPARE(Badge(&content, 92), QStringLiteral("1"));
    QCOMPARE(mwtest::RowTexts(NormalList(&content)), QStringList({"H0", "92", "91"}));
    const QStringList org_rows = mwtest::RowTexts(OrgList(&content));
    QCOMPARE(org_rows.mid(0, 4), QStringList({"H7", org_rows.at(1), org_rows.at(2), "71"}));
    QVERIFY(org_rows.mid(1, 2).contains(QStringLiteral("72")) &&
            org_rows.mid(1, 2).contains(QStringLiteral("73")));
}
