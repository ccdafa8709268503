/*
 * Drives a whole main window against the demo platform and checks that the overlay cards and the
 * unfollow request act on the circle shown in the page. Each test opens a window of its own, takes
 * page and overlay from it, acts through clicks and forwarder signals, and reads the outcome from
 * widget state and from the requests the platform recorded. The platform is shared, so the
 * unfollow test empties the request log before it counts and drops its canned reply at the end.
 * Both tests finish by taking the main form out of WidgetAccessHelper before their window is
 * destroyed.
 */
#include "CircleOverlayTest.h"

#include "CircleScenes.h"
#include "CirclesTestSupport.h"
#include "DemoScene.h"
#include "MainWindowTestSupport.h"
#include "circles/FunctionPushButton.h"
#include "circles/GroupContentForm.h"
#include "circles/GroupMemberListForm.h"
#include "circles/GroupShareForm.h"
#include "circles/MemberManagementForm.h"
#include "common/SignalForwarder.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/MainFormContentWidget.h"
#include "mainwindow/MainFormStressForm.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/WidgetAccessHelper.h"
#include "widgets/list/ListForm.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

void CircleOverlayTest::initTestCase()
{
    platform_ = circlestest::StartDemo();
    QVERIFY(platform_);
    mwtest::ClearListCache();
}

void CircleOverlayTest::cleanupTestCase()
{
    platform_.reset();
}

void CircleOverlayTest::SharePageAndMemberPage()
{
    std::unique_ptr<MainForm> window(mwtest::OpenDemoMainWindow());
    QVERIFY(window);
    GroupContentForm* page = window->content_widget()->group_content_form();
    MainFormStressForm* overlay = window->stress_form();
    // Nothing here selects a circle: 301 is the one the window turns to on opening. Its id and
    // name must be in before going on, since the link and the event request are compared with that
    // id.
    QTRY_COMPARE(page->favo_.entity.id, 301);
    QTRY_VERIFY(!page->favo_.entity.name.isEmpty());

    // The share card takes the circle on screen.
    emit SignalForwarder::instance()->ShowGroupShareForm();
    QVERIFY(overlay->isVisible());
    QCOMPARE(overlay->currentWidget(), overlay->group_share_page());
    // The "&" closes the number, so a link for circle 3012 would not pass as 301.
    QTRY_VERIFY(overlay->group_share_form()->Link().contains(QLatin1String("group=301&")));
    QTest::mouseClick(overlay->group_share_form()->findChild<QPushButton*>(QStringLiteral("close_button_")),
                      Qt::LeftButton);
    QVERIFY(!overlay->isVisible());

    // "+ 圈成员" opens the members of the circle on screen; the card's close button closes them.
    QTest::mouseClick(page->group_member_button_, Qt::LeftButton);
    QVERIFY(overlay->isVisible());
    MemberManagementForm* members = overlay->member_management_form();
    QCOMPARE(overlay->currentWidget(), members);
    GroupMemberListForm* card = members->member_list_form();
    QTRY_COMPARE(card->member_list()->item_widget_list_.size(), 5);
    QTest::mouseClick(card->close_button(), Qt::LeftButton);
    QVERIFY(!overlay->isVisible());
    // The stack must be empty again, or the size of 1 expected after the event button would not
    // hold.
    QVERIFY(overlay->PageStack().isEmpty());

    // The group event button opens the circle's event.
    QTest::mouseClick(page->group_event_button_, Qt::LeftButton);
    QVERIFY(overlay->isVisible());
    QCOMPARE(overlay->PageStack().size(), 1);
    QTRY_VERIFY(!platform_->Requests(QStringLiteral("/kqgroup-event/")).isEmpty());
    QCOMPARE(platform_->Requests(QStringLiteral("/kqgroup-event/")).last().QueryItem(QStringLiteral("group")),
             QStringLiteral("301"));
    overlay->CloseCurrentStickForm();
    WidgetAccessHelper::instance()->SetMainForm(nullptr);
}

void CircleOverlayTest::UnfollowAskedWhileTheFirstAnswers()
{
    MessageBoxForm::ResetSeam();
    std::unique_ptr<MainForm> window(mwtest::OpenDemoMainWindow());
    QVERIFY(window);
    GroupContentForm* page = window->content_widget()->group_content_form();
    // 家校沟通, followed and not the demo user's own.
    QVERIFY(circlestest::SelectCircle(window.get(), 303));
    // The unfollow request is addressed by the entry's id, not by 303. It is read now because the
    // page's favo_ changes once the circle is dropped.
    const int favo_id = page->favo_.id;
    const QString path = QStringLiteral("/kqmyfavo/%1/").arg(favo_id);
    // The delay of 1500 keeps the first request unanswered until the second question is open.
    platform_->SetReply(QStringLiteral("DELETE"), path, 204, QByteArray(), {}, 1500);
    platform_->ClearRequests();
    QSignalSpy quit(SignalForwarder::instance(), &SignalForwarder::QuitGroupSuccess);

    MessageBoxForm::SetNextAnswer(1);
    circlestest::UnfollowEntry(page)->click();
    QTRY_COMPARE(platform_->Requests(path).size(), 1);
    // Asked again; while the question is open the first answer drops the
    // circle and the window turns to the first one listed.
    MessageBoxForm::SetNextAnswer(1, [&]() {
        QTRY_COMPARE_WITH_TIMEOUT(quit.count(), 1, 10000);
        QTRY_VERIFY(page->favo_.entity.id != 303);
    });
    circlestest::UnfollowEntry(page)->click();
    // No wait is needed: the callback ran inside the click, so the signal is already recorded.
    QCOMPARE(quit.at(0).at(0).toInt(), favo_id);
    // The question was about 家校沟通: no other circle is unfollowed.
    const auto unfollows = [&]() {
        QStringList paths;
        for (const vltest::ReceivedRequest& request : platform_->Requests()) {
            // Matched by method alone, so a DELETE for another circle's entry would be listed too.
            if (request.method == QLatin1String("DELETE")) {
                paths.append(request.path);
            }
        }
        return paths;
    };
    // The wait succeeds as soon as the list differs from that single path; negated, it holds that
    // the second yes sent nothing for a whole second.
    QVERIFY(!QTest::qWaitFor([&]() { return unfollows() != QStringList{path}; }, 1000));
    QCOMPARE(quit.count(), 1);
    platform_->ClearReplies();
    WidgetAccessHelper::instance()->SetMainForm(nullptr);
}
