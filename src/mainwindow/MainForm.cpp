/*
 * Builds the window of a logged-in user, connects its panels, moves and sizes it without a system
 * frame, and decides how it closes. The mouse handlers share the drag state and the normal
 * position and size, which are kept so that a maximised window can be restored. The close button
 * asks and then quits the program, while closeEvent() answers a close that comes from elsewhere
 * and skips the question when the session is no longer valid and no report is live. With a live
 * report both ways only request its end, and the program quits when ReportEnd arrives.
 */
#include "mainwindow/MainForm.h"

#include "app/WindowSwitching.h"
#include "circles/FunctionPushButton.h"
#include "circles/GroupContentForm.h"
#include "common/AliveGuard.h"
#include "common/FfmpegAccessHelper.h"
#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "guidance/UserGuidancceForm.h"
#include "mainwindow/FramelessWindow.h"
#include "mainwindow/MainFormContentWidget.h"
#include "mainwindow/MainFormStressForm.h"
#include "mainwindow/MainFormTopWidget.h"
#include "report/prepost/PrepostReportManager.h"
#include "session/CurrentUserInfo.h"
#include "widgets/MessageBoxForm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

const QString kTextQuit = QStringLiteral("是否退出程序？");
const QString kTextQuitDuringReport = QStringLiteral("您正在进行语音报告，是否结束报告后退出程序？");

// All three must hold: a user id, a session id and an expiry still ahead. Otherwise closeEvent()
// lets the window go without a question, which is what happens after a log-out.
bool IsSessionValid()
{
    const VLUserInfo session = GetCurrentUserInfo();
    return session.id != 0 && !session.sessionid.isEmpty() &&
           QDateTime::currentDateTime() < session.expiration_date;
}

bool IsReportLive()
{
    return FfmpegAccessHelper::instance()->is_live_;
}

}  // namespace

MainForm::MainForm(QWidget* parent) : QWidget(parent)
{
    // The pre-posted report manager starts its thread on first use and
    // fetches the pages of the user's pre-posted reports in the background.
    emit PrepostReportManager::instance()->GetUserPrepostReportListSignal(GetCurrentUserInfo().id);

    setMinimumSize(1295, 728);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    // An accepted close also deletes the window, so nothing may rely on the object once control is
    // back in the event loop.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("MainForm"));

    // Made without a parent; adding it to the column layout below gives it to central_widget_.
    top_widget_ = new MainFormTopWidget;
    connect(top_widget_->reduce_push_button(), &QPushButton::clicked, this,
            &MainForm::OnReducePushButtonClicked);
    connect(top_widget_->close_push_button(), &QPushButton::clicked, this,
            &MainForm::OnClosePushButtonClicked);
    central_widget_ = new QWidget(this);
    central_widget_->setObjectName(QStringLiteral("central_widget_"));
    // Made in its place: it builds the cached circle lists at once, and
    // moving them into the window afterwards would restyle every row.
    content_widget_ = new MainFormContentWidget(central_widget_);
    auto* column = new QVBoxLayout(central_widget_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(top_widget_);
    auto* separator = new QWidget;
    separator->setFixedHeight(2);
    separator->setStyleSheet(QStringLiteral("background: #E5E5E5;"));
    column->addWidget(separator);
    column->addWidget(content_widget_);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(outer_margin_, outer_margin_, outer_margin_, outer_margin_);
    layout->addWidget(central_widget_);

    // Kept out of the layout and made after central_widget_, so it is stacked above the column.
    // resizeEvent() gives it its size.
    stress_form_ = new MainFormStressForm(this);
    stress_form_->hide();

    connect(top_widget_->refresh_push_button(), &QPushButton::clicked, content_widget_,
            &MainFormContentWidget::OnRefreshButtonClicked);
    ConnectCirclePage();
    SignalForwarder* hub = SignalForwarder::instance();
    connect(hub, &SignalForwarder::LogoutFinished, this, &MainForm::OnLogoutFinished);
    connect(hub, &SignalForwarder::ReportEnd, this, &MainForm::OnEndReportLiveSucceed);
    connect(content_widget_, &MainFormContentWidget::OrganizationViewFormShown, stress_form_,
            &MainFormStressForm::OnOrganizationViewShown);

    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    move(screen->geometry().x(), 0);
    // Starting values for RestoreNormal() until a resize or a drag replaces them. On a primary
    // screen with 1920 x 1040 available, the position is (1920 - 1295) / 2 = 312 and (1040 - 728)
    // / 2 = 156.
    normal_size_ = minimumSize();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    normal_position_ =
        QPoint((available.width() - minimumWidth()) / 2, (available.height() - minimumHeight()) / 2);

    // Also outside the layout, and made after the overlay host, so it lies above that too.
    user_guidance_form_ = new UserGuidancceForm(this);
    user_guidance_form_->hide();
    emit hub->ShowCoreFunctionTipForm();
    emit hub->ShowDropDownTipForm();
    emit hub->ShowOrgManagementTipForm();
    emit hub->ShowGroupManagementTipForm();
    emit hub->ShowCreateGroupTipForm();

    frameless_helper_ = new FramelessWindowHelper(this);
    // The last connection to LogoutFinished, so OnLogoutFinished runs first.
    connect(hub, &SignalForwarder::LogoutFinished, this, &QObject::deleteLater);
}

MainForm::~MainForm() = default;

void MainForm::ConnectCirclePage()
{
    // A refresh makes a round trip: the content area asks the page through RefreshActivity, and
    // the page reports back through RefreshActivityListSucceed.
    GroupContentForm* page = content_widget_->group_content_form();
    connect(content_widget_, &MainFormContentWidget::RefreshActivity, page,
            &GroupContentForm::OnRefreshButtonClicked);
    connect(page, &GroupContentForm::RefreshActivityListSucceed, content_widget_,
            &MainFormContentWidget::OnRefreshActivityListSucceed);
    connect(page, &GroupContentForm::CurrentGroupInfoUpdated, stress_form_,
            &MainFormStressForm::OnCurrentGroupInfoUpdated);
    // The same signal also goes to the content area, which puts the updated record into the
    // circle's row in the list.
    connect(page, &GroupContentForm::CurrentGroupInfoUpdated, content_widget_,
            &MainFormContentWidget::OnCurrentGroupInfoUpdated);
    connect(page->group_member_button_, &QPushButton::clicked, stress_form_,
            &MainFormStressForm::OnViewGroupMemberButtonClicked);
    connect(page->video_meeting_button_, &FunctionPushButton::clicked, stress_form_,
            &MainFormStressForm::OnPostMeetingPushButtonClicked);
    connect(page->voice_report_button_, &FunctionPushButton::clicked, stress_form_,
            &MainFormStressForm::OnPostReportPushButtonClicked);
    connect(page->post_activity_button_, &FunctionPushButton::clicked, stress_form_,
            &MainFormStressForm::OnPostActivityPushButtonClicked);
    connect(page->prepost_button_, &FunctionPushButton::clicked, stress_form_,
            &MainFormStressForm::OnPrePostPushButtonClicked);
    connect(page->group_event_button_, &FunctionPushButton::clicked, stress_form_,
            &MainFormStressForm::OnGroupEventButtonClicked);
}

void MainForm::OnReducePushButtonClicked()
{
    showMinimized();
}

bool MainForm::AskToQuit(bool report_live) const
{
    return MessageBoxForm::Ask(report_live ? kTextQuitDuringReport : kTextQuit);
}

void MainForm::EndLiveReportAndQuit()
{
    // Set before the request, so that ReportEnd finds it however soon it comes. Without it
    // OnEndReportLiveSucceed() takes the end of a report as an ordinary one and keeps the program
    // running.
    quit_after_report_end_ = true;
    // The program quits in OnEndReportLiveSucceed, once the server agreed.
    stress_form_->StopLiveReport();
}

void MainForm::OnClosePushButtonClicked()
{
    // Read once before the question, so the text shown and the action taken agree even if the
    // report ends while the question is open.
    const bool report_live = IsReportLive();
    // A log-out that ends while the question is open deletes the window.
    const AliveGuard guard{this};
    if (!AskToQuit(report_live)) {
        return;
    }
    // The guard has to be tested before any member is used, since the window may be gone by now.
    if (report_live && guard) {
        EndLiveReportAndQuit();
    } else if (guard) {
        Quit();
    } else {
        // The window is gone but the user did confirm, so the program quits without touching the
        // object.
        QCoreApplication::quit();
    }
}

void MainForm::Quit()
{
    // Gone at once: the end of the run may still wait a while for uploads.
    hide();
    QCoreApplication::quit();
}

void MainForm::closeEvent(QCloseEvent* event)
{
    // A close that was confirmed earlier lets one further close event pass without a second
    // question; the flag is used up here.
    if (close_confirmed_) {
        close_confirmed_ = false;
        event->accept();
        return;
    }
    const bool report_live = IsReportLive();
    // A live report is ended first, whatever became of the session meanwhile.
    if (!report_live && !IsSessionValid()) {
        close_confirmed_ = false;
        event->accept();
        return;
    }
    // A log-out that ends while the question is open deletes the window.
    const AliveGuard guard{this};
    if (report_live) {
        // Refused before the question is even asked: whatever the answer, this close does not go
        // through. A confirmed exit comes later through Quit(), once the report has ended.
        event->ignore();
        if (AskToQuit(true) && guard) {
            EndLiveReportAndQuit();
        }
        return;
    }
    const bool confirmed = AskToQuit(false);
    // From here on no member may be touched, close_confirmed_ included.
    if (!guard) {
        return;
    }
    if (confirmed) {
        close_confirmed_ = true;
        event->accept();
    } else {
        event->ignore();
    }
}

// The login window opens before this one closes, because Qt by default ends the program with its
// last visible window. Should closeEvent() refuse, as it does during a live report, the
// deleteLater connected to the same signal still removes the window.
void MainForm::OnLogoutFinished()
{
    OpenLoginForm();
    // The session is cleared, so the close asks nothing.
    close();
}

// ReportEnd also comes when a report ends in the ordinary way; only an exit that is waiting for it
// leads to Quit().
void MainForm::OnEndReportLiveSucceed()
{
    if (quit_after_report_end_) {
        Quit();
    }
}

// Subtracting the frame's corner turns the global point into window coordinates, which works
// because the window has no system frame: for a window at (100, 50), the point (300, 70) becomes
// (200, 20). The bar begins inside the outer margin, so that strip does not count as caption.
bool MainForm::IsOnTopBar(const QPoint& global_pos) const
{
    const QRect bar(top_widget_->mapTo(this, QPoint(0, 0)), top_widget_->size());
    return bar.contains(global_pos - frameGeometry().topLeft());
}

void MainForm::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && IsOnTopBar(event->globalPos())) {
        // The window system moves the window where it can; otherwise the
        // window follows the pointer by itself.
        if (!frameless_window::StartSystemMove(this)) {
            is_dragging_ = true;
            // The pointer's place inside the window; mouseMoveEvent() subtracts it from the global
            // position so that the same spot stays under the pointer.
            drag_offset_ = event->pos();
        }
    }
    QWidget::mousePressEvent(event);
}

void MainForm::mouseMoveEvent(QMouseEvent* event)
{
    if (!is_dragging_) {
        return;
    }
    const QPoint cursor = event->globalPos();
    // Dragging a maximised window first brings it back to its normal size, then lets it follow the
    // pointer.
    if (isMaximized()) {
        const QPoint maximized_position = pos();
        const QSize maximized_size = size();
        // Leaving the maximised state resizes the window: keep the normal size first.
        const QSize normal_size = normal_size_;
        showNormal();
        resize(normal_size);
        qCDebug(lcMainWindow) << "MainForm::mouseMoveEvent   showNormal";
        // A drag that began in the right half keeps the cursor as far from
        // the right edge as it was.
        if (cursor.x() - maximized_position.x() > maximized_size.width() / 2) {
            // Traced with a maximised width of 1920 at x = 0, a normal width of 1295 and the
            // cursor at 1500: the window moves to 625 and the offset drops from 1500 to 875. The
            // final move gives 1500 - 875 = 625 again, and the cursor stays 420 from the right
            // edge.
            move(maximized_position.x() + maximized_size.width() - normal_size.width(),
                 maximized_position.y());
            drag_offset_.rx() += normal_size.width() - maximized_size.width();
        }
    }
    move(cursor - drag_offset_);
    // Remembered so that RestoreNormal() returns to the place where the drag left the window.
    normal_position_ = cursor - drag_offset_;
}

void MainForm::mouseReleaseEvent(QMouseEvent*)
{
    is_dragging_ = false;
}

void MainForm::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !IsOnTopBar(event->globalPos())) {
        return;
    }
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    qCDebug(lcMainWindow) << "current screen index is " << QGuiApplication::screens().indexOf(screen);
    if (isMaximized()) {
        RestoreNormal();
        qCDebug(lcMainWindow) << "MainForm::mouseDoubleClickEvent   showNormal";
    } else {
        MaximizeOnCurrentScreen();
        qCDebug(lcMainWindow) << "MainForm::mouseDoubleClickEvent  showMaximized";
    }
}

void MainForm::RestoreNormal()
{
    // Copied before showNormal(), because the resize that follows can make resizeEvent() overwrite
    // normal_size_.
    const QRect normal(normal_position_, normal_size_);
    showNormal();
    setGeometry(normal);
}

// Leaves normal_position_ alone although the window moves, so RestoreNormal() still finds the
// earlier place.
void MainForm::MaximizeOnCurrentScreen()
{
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    move(screen->geometry().x(), 0);
    showMaximized();
}

void MainForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Maximised sizes are not recorded, so normal_size_ holds the last size the window had outside
    // that state.
    if (!isMaximized()) {
        normal_size_ = size();
    }
    // The overlay and the guidance form lie outside the layout and would keep their old size
    // otherwise. Both pointers are null until the constructor has made the forms.
    if (stress_form_)
        stress_form_->FitToWindow(size());
    if (user_guidance_form_)
        user_guidance_form_->setFixedSize(size());
}
