/*
 * Brings a real main window into a repeatable state for pictures. OpenDemoMainWindowInProbe sets
 * up services, certificates and the session first and then calls OpenDemoMainWindow, which clears
 * old unread counts, waits for the circle lists and sends a fixed set of new counts. The window it
 * returns is what the tip and hover functions work on. Failures come back as nullptr or false, so
 * callers have to check the result.
 */
#include "DemoScene.h"

#include "MainWindowTestSupport.h"
#include "circles/FavoGroupItemWidget.h"
#include "common/ServerSettings.h"
#include "common/SignalForwarder.h"
#include "common/constants/ResourcePaths.h"
#include "guidance/TipForm.h"
#include "guidance/UserGuidancceForm.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/MainFormContentWidget.h"
#include "mainwindow/MainFormTopWidget.h"
#include "network/NetworkManager.h"
#include "realtime/store/DatabaseManager.h"
#include "session/CurrentUserInfo.h"
#include "widgets/WidgetAccessHelper.h"
#include "widgets/image/ImageLoader.h"
#include "widgets/list/ListForm.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTest>

namespace {

// Every circle row in view shows its own portrait, not the placeholder.
bool RowsInViewPictured(const ListForm* list)
{
    // QImage compares by content, so the placeholder is recognised whichever pixmap holds it.
    const QImage placeholder = QPixmap(kImgGroupDefaultAvatar).toImage();
    for (ListFormItemWidget* item : list->item_widget_list_) {
        auto* row = qobject_cast<FavoGroupItemWidget*>(item);
        // Skips section headers, for which the cast gives null, rows scrolled out of view and
        // circles without a portrait to load. A list with nothing left to check counts as
        // pictured, so the caller has to wait for the rows first.
        if (!row || row->visibleRegion().isEmpty() || row->favo_.entity.portrait_qc.isEmpty()) {
            continue;
        }
        const auto* portrait = row->findChild<QLabel*>(QStringLiteral("portrait_label_"));
        if (portrait->pixmap(Qt::ReturnByValue).toImage() == placeholder) {
            return false;
        }
    }
    return true;
}

}  // namespace

namespace mwtest {

MainForm* OpenDemoMainWindowInProbe()
{
    StartClientServices();
    if (!ServerSettings::instance().InstallCaCertificates()) {
        qWarning("no CA of the local platform");
        return nullptr;
    }
    const VLUserInfo session = GetCurrentUserInfo();
    if (session.id == 0) {
        qWarning("no saved session");
        return nullptr;
    }
    // The cookies have to be set before the window exists, because its lists are filled by
    // requests of this session.
    NetworkManager::instance()->SetSessionCookies(session);
    MainForm* window = OpenDemoMainWindow();
    if (!window) {
        qWarning("the main window did not fill");
    }
    return window;
}

MainForm* OpenDemoMainWindow()
{
    // The same counts every time: none are left from an earlier picture.
    const QVector<VLGroupMessagePair> counts = {VLGroupMessagePair(303, 3), VLGroupMessagePair(312, 128),
                                                VLGroupMessagePair(321, 1), VLGroupMessagePair(301, 2)};
    for (const VLGroupMessagePair& count : counts) {
        emit DatabaseManager::instance()->DeleteGroupMessageSignal(GetCurrentUserInfo().id, count.group_id);
    }
    // Lets the deletions finish before the window is created, so it does not start from counts
    // that are about to go.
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
    // The demo user follows seven circles of two organisations and three others.
    const bool listed = WaitUntil([&]() {
        // Section headers count as rows: seven circles and two headers make 9, three circles and
        // one header make 4.
        return RowTexts(organisations).size() == 9 && RowTexts(others).size() == 4 &&
               ImageLoader::instance()->PendingRequestCount() == 0;
    });
    if (!listed) {
        return nullptr;
    }
    // Work still under way in the store and events already queued are finished first, so that they
    // cannot arrive after the counts below and change the picture. The second sendPostedEvents
    // delivers what the counts themselves queued, so the rows have moved before the wait begins.
    WaitForStore();
    QCoreApplication::sendPostedEvents();
    emit SignalForwarder::instance()->ReceiveGroupMessages(counts);
    QCoreApplication::sendPostedEvents();
    // Rows moved to the top are new rows: they ask for their portraits once painted.
    const bool pictured = WaitUntil([organisations]() {
        // No pending requests is not enough: a moved row that has not been painted yet has not
        // asked for its portrait, and the number is zero then too. The look at the rows closes
        // that gap.
        return ImageLoader::instance()->PendingRequestCount() == 0 && RowsInViewPictured(organisations);
    });
    return pictured ? window : nullptr;
}

// Stops at the first tip that fails and describes it in problem, which must not be null and stays
// untouched on success. The guidance is hidden again only after the last tip.
bool SaveTipPictures(MainForm* window, const QString& folder, QString* problem)
{
    UserGuidancceForm* guidance = window->user_guidance_form();
    // QPixmap::save does not create folders, so the folder has to be there before the first
    // picture.
    QDir().mkpath(folder);
    for (int i = 0; i < guidance->count(); ++i) {
        auto* tip = qobject_cast<TipForm*>(guidance->widget(i));
        // The class name becomes part of the file name, so each tip needs a class of its own or a
        // later picture replaces an earlier one.
        const QString name = QString::fromLatin1(tip->metaObject()->className());
        guidance->setCurrentWidget(tip);
        guidance->show();
        // The picture is decoded on the thread pool once the tip shows.
        if (!WaitUntil([tip] { return tip->HasPicture(); })) {
            *problem = name + QStringLiteral(": no picture");
            return false;
        }
        const QPixmap picture = tip->picture_label()->pixmap(Qt::ReturnByValue);
        const qreal ratio = tip->picture_label()->devicePixelRatioF();
        // The label is measured in logical pixels and the picture in device pixels: at ratio 1.5 a
        // label of 400x300 needs a picture of 600x450 that also carries the ratio 1.5.
        if (picture.devicePixelRatio() != ratio || picture.size() != tip->picture_label()->size() * ratio) {
            *problem = QStringLiteral("%1: a picture of %2x%3 pixels at ratio %4 on a label of %5x%6 at %7")
                           .arg(name)
                           .arg(picture.width())
                           .arg(picture.height())
                           .arg(picture.devicePixelRatio())
                           .arg(tip->picture_label()->width())
                           .arg(tip->picture_label()->height())
                           .arg(ratio);
            return false;
        }
        if (!window->grab().save(folder + QStringLiteral("/tip_") + name + QStringLiteral(".png"))) {
            *problem = name + QStringLiteral(": the picture was not saved");
            return false;
        }
    }
    guidance->hide();
    return true;
}

// Sends the enter event straight to the widget, so the hover look appears without moving the real
// pointer.
void HoverUserPortrait(MainForm* window)
{
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(window->top_widget()->findChild<QWidget*>(QStringLiteral("user_widget_")),
                                &enter);
}

void LeaveUserPortrait(MainForm* window)
{
    // The pointer goes to the corner first, so that it does not rest on the portrait and bring the
    // hover back. The leave event is still sent by hand, since a pointer that never entered causes
    // none.
    QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(window->top_widget()->findChild<QWidget*>(QStringLiteral("user_widget_")),
                                &leave);
}

}  // namespace mwtest
