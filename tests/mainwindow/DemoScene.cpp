#include "DemoScene.h"

#include "MainWindowTestSupport.h"
#include "common/SignalForwarder.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/MainFormContentWidget.h"
#include "mainwindow/MainFormTopWidget.h"
#include "realtime/store/DatabaseManager.h"
#include "session/CurrentUserInfo.h"
#include "widgets/WidgetAccessHelper.h"
#include "widgets/image/ImageLoader.h"
#include "widgets/list/ListForm.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace mwtest {

namespace {

bool WaitUntil(const std::function<bool()>& ready)
{
    QDeadlineTimer deadline(30000);
    while (!ready()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QTest::qWait(20);
    }
    return true;
}

}  // namespace

MainForm* OpenDemoMainWindow()
{
    // The same counts every time: none are left from an earlier picture.
    const QVector<VLGroupMessagePair> counts = {VLGroupMessagePair(303, 3), VLGroupMessagePair(312, 128),
                                                VLGroupMessagePair(321, 1), VLGroupMessagePair(301, 2)};
    for (const VLGroupMessagePair& count : counts) {
        emit DatabaseManager::instance()->DeleteGroupMessageSignal(GetCurrentUserInfo().id, count.group_id);
    }
    WaitForStore();
    // No row under the pointer shows its hover look.
    QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());

    auto* window = new MainForm;
    WidgetAccessHelper::instance()->SetMainForm(window);
    if (!ShowMaximizedOnScreen(window)) {
        return nullptr;
    }
    const ListForm* organisations =
        window->content_widget()->findChild<ListForm*>(QStringLiteral("org_group_list_form_"));
    const ListForm* others =
        window->content_widget()->findChild<ListForm*>(QStringLiteral("normal_group_list_form_"));
    // The demo user follows six circles of two organisations and two others.
    const bool listed = WaitUntil([&]() {
        return RowTexts(organisations).size() == 8 && RowTexts(others).size() == 3 &&
               ImageLoader::instance()->PendingRequestCount() == 0;
    });
    if (!listed) {
        return nullptr;
    }
    WaitForStore();
    QCoreApplication::sendPostedEvents();
    emit SignalForwarder::instance()->ReceiveGroupMessages(counts);
    QCoreApplication::sendPostedEvents();
    const bool pictured = WaitUntil([]() { return ImageLoader::instance()->PendingRequestCount() == 0; });
    return pictured ? window : nullptr;
}

void HoverUserPortrait(MainForm* window)
{
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(window->top_widget()->findChild<QWidget*>(QStringLiteral("user_widget_")),
                                &enter);
}

void LeaveUserPortrait(MainForm* window)
{
    QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(window->top_widget()->findChild<QWidget*>(QStringLiteral("user_widget_")),
                                &leave);
}

}  // namespace mwtest
