#include "CircleOverlayTest.h"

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
    QTRY_COMPARE(page->favo_.entity.id, 301);
    QTRY_VERIFY(!page->favo_.entity.name.isEmpty());

    // The share card takes the circle on screen.
    emit SignalForwarder::instance()->ShowGroupShareForm();
    QVERIFY(overlay->isVisible());
    QCOMPARE(overlay->currentWidget(), overlay->group_share_page());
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
