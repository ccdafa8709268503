// The main menu on the user's corner of the top bar and the log-out it offers.
#include "app/WindowSwitching.h"
#include "common/AliveGuard.h"
#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "common/constants/AppConstants.h"
#include "common/constants/AppSettings.h"
#include "common/constants/ResourcePaths.h"
#include "common/constants/UiTexts.h"
#include "mainwindow/MainFormTopWidget.h"
#include "mainwindow/MainMenuFrom.h"
#include "network/NetworkManager.h"
#include "network/ReplyBound.h"
#include "network/ReplyRelease.h"
#include "session/CurrentUserInfo.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/WidgetAccessHelper.h"

#include <QAction>
#include <QCursor>
#include <QDesktopServices>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QNetworkReply>
#include <QPushButton>
#include <QUrl>

namespace {

// The margin of the main window's outer layout, under which the bar lies.
constexpr int kMainFormOuterMargin = 2;

// A border-image is stretched over the whole button, so the arrow follows the button's size
// without an icon size being set.
QString ArrowStyle(const QString& image)
{
    return QStringLiteral("QPushButton{border: 0px;border-image: url(") + image + QStringLiteral(");}");
}

}  // namespace

// Asks for the pointer's position at this moment rather than taking it from an event, and maps it
// into the widget's own coordinates, which is what rect() uses. A null or hidden widget counts as
// not under the pointer, so eventFilter may pass main_menu_ before the menu has been built.
bool MainFormTopWidget::IsPointerOver(const QWidget* widget) const
{
    return widget && widget->isVisible() && widget->rect().contains(widget->mapFromGlobal(QCursor::pos()));
}

// Builds the menu on the first call and reuses it afterwards; later calls only place it again,
// show it and switch the arrow. Without a main form there is nothing to hang the menu on, and the
// arrow stays as it was.
void MainFormTopWidget::ShowMainMenu()
{
    QWidget* main_form = WidgetAccessHelper::instance()->GetMainForm();
    if (!main_form) {
        return;
    }
    if (!main_menu_) {
        // The actions start without a parent; the MainMenuFrom constructor below takes them over.
        // Their order here is the order of the rows.
        auto* my_orgs = new QAction(kTextMyOrganizations);
        connect(my_orgs, &QAction::triggered, this, &MainFormTopWidget::OnGetOrgListActionTriggered);
        auto* create_org = new QAction(kTextCreateOrganization);
        connect(create_org, &QAction::triggered, this,
                &MainFormTopWidget::OnCreateOrganizationActionTriggered);
        auto* about = new QAction(kTextAboutVelora);
        connect(about, &QAction::triggered, this,
                []() { QDesktopServices::openUrl(QUrl(AppDownloadPageUrl(), QUrl::StrictMode)); });
        auto* logout = new QAction(kTextLogout);
        connect(logout, &QAction::triggered, this, &MainFormTopWidget::OnLogoutActionTriggered);

        // The parent is the main form and not this bar, because a child widget is clipped to its
        // parent and the bar is too low to hold the menu.
        main_menu_ = new MainMenuFrom({my_orgs, create_org, about, logout}, main_form);
        main_menu_->setObjectName(QStringLiteral("main_menu_"));
        main_menu_->setCursor(Qt::PointingHandCursor);
        // Lets eventFilter see the pointer leave the menu itself, not just the user's corner.
        main_menu_->installEventFilter(this);
        main_menu_->setFixedWidth(152);
        main_menu_->setStyleSheet(
            QStringLiteral("QWidget{border-radius:8px;background: white;font-family: ") + kUiFontFamily +
            QStringLiteral(";font-size: 14px;color: #666666;}"
                           "QWidget:hover{background: #F9F9F9;}"));
        main_menu_->hide();
        auto* shadow = new QGraphicsDropShadowEffect(main_menu_);
        shadow->setOffset(0, 2);
        shadow->setBlurRadius(10);
        shadow->setColor(QColor(0, 0, 0, 51));
        main_menu_->setGraphicsEffect(shadow);
    }
    // The position is relative to the main form, so right() - left() serves as a width (one less
    // than the real one), not as a screen position. With a frame 1000 wide, x is 999 - 76 - 232 =
    // 691, and y is 2 + 50 = 52.
    const QRect frame = main_form->frameGeometry();
    main_menu_->move(frame.right() - frame.left() - main_menu_->width() / 2 - 232, kMainFormOuterMargin + 50);
    main_menu_->show();
    // The menu overlaps its sibling widgets in the main form and would be covered by those stacked
    // higher.
    main_menu_->raise();
    drop_down_push_button_->setStyleSheet(ArrowStyle(kImgDropDownHover));
}

// Also works before the menu has been built; then it only resets the arrow.
void MainFormTopWidget::HideMainMenu()
{
    if (main_menu_) {
        main_menu_->hide();
    }
    drop_down_push_button_->setStyleSheet(ArrowStyle(kImgDropDown));
}

// Keeps the menu open while the pointer is over either the user's corner or the menu. A Leave from
// one hides the menu only if the pointer is not over the other. Returning true withholds the
// handled event from the watched widget.
bool MainFormTopWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == user_widget_ && event->type() == QEvent::Enter) {
        ShowMainMenu();
        return true;
    }
    if (watched == user_widget_ && event->type() == QEvent::Leave) {
        if (!IsPointerOver(main_menu_)) {
            HideMainMenu();
        }
        return true;
    }
    if (main_menu_ && watched == main_menu_ && event->type() == QEvent::Leave && main_menu_->isVisible()) {
        if (!IsPointerOver(user_widget_)) {
            HideMainMenu();
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MainFormTopWidget::OnGetOrgListActionTriggered()
{
    qCDebug(lcMainWindow) << "MainFormTopWidget::OnGetOrgListActionTriggered";
    // A click leaves the pointer inside the menu, so no Leave event would close it; it is hidden
    // here instead.
    HideMainMenu();
    emit SignalForwarder::instance()->ShowMyOrgListForm();
}

void MainFormTopWidget::OnCreateOrganizationActionTriggered()
{
    qCDebug(lcMainWindow) << "MainFormTopWidget::OnCreateOrganizationActionTriggered";
    HideMainMenu();
    emit SignalForwarder::instance()->ShowCreateOrganizationForm();
}

void MainFormTopWidget::OnLogoutActionTriggered()
{
    HideMainMenu();
    // An earlier log-out that ends while the question is open deletes the window.
    if (!MessageBoxForm::Ask(QStringLiteral("是否退出登录？"), {this})) {
        return;
    }
    QNetworkReply* reply = NetworkManager::instance()->Logout();
    // Without a reply nothing is connected, so OnLogoutRequestFinished does not run and the local
    // session goes on.
    if (reply) {
        BoundReply(reply, LoginRoadBoundMs());
        connect(reply, &QNetworkReply::finished, this, &MainFormTopWidget::OnLogoutRequestFinished);
    }
}

void MainFormTopWidget::OnLogoutRequestFinished()
{
    // sender() names the reply only while a signal is calling this slot, so the slot must not be
    // called directly.
    const ReplyRelease reply = TakeReply(sender());
    if (!reply) {
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        // The user asked to leave: a server that failed or did not answer
        // keeps its session until it expires there, this client does not
        // (else the next start would log in by itself).
        qCWarning(lcMainWindow) << "The server did not confirm the log-out; the local session ends anyway";
    }
    // LogoutFinished goes out last, so that its receivers run after the user info has been cleared
    // and the real-time client disconnected.
    ClearCurrentUserInfo();
    DisconnectRealtimeClient();
    emit SignalForwarder::instance()->LogoutFinished();
}
