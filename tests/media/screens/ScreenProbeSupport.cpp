/*
 * Puts windows on chosen screens, tells whether a form fills a screen, saves pictures of the
 * screens and supplies a simple host for the live full-screen form. Screens are addressed by their
 * index in QGuiApplication::screens(). A picture takes two steps: the visible windows are waited
 * for, then the screen is grabbed and the windows' own pictures are painted over it. The host
 * counts what its forms ask for, so that a test can read it afterwards.
 */
#include "ScreenProbeSupport.h"

#include "ScreenPictures.h"
#include "media/LiveFullScreenForm.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QStringList>
#include <QTest>
#include <QWindow>

namespace screenprobe {

int ScreenCount()
{
    return QGuiApplication::screens().size();
}

QScreen* Screen(int index)
{
    // value() gives null for an index outside the list, so ScreenGeometry needs one below
    // ScreenCount().
    return QGuiApplication::screens().value(index);
}

QRect ScreenGeometry(int index)
{
    return Screen(index)->geometry();
}

QString LayoutName()
{
    QStringList sizes;
    for (QScreen* screen : QGuiApplication::screens())
        sizes.append(QStringLiteral("%1x%2").arg(screen->size().width()).arg(screen->size().height()));
    return sizes.join(QLatin1Char('+'));
}

void ShowOnScreen(QWidget* window, int index)
{
    // winId() creates the native window; without it windowHandle() is null for a window not shown
    // before.
    window->winId();
    window->windowHandle()->setScreen(Screen(index));
    // Geometry counts across the whole desktop: on a screen that starts at (1650, 0) the window
    // lands at (1690, 40).
    window->setGeometry(QRect(ScreenGeometry(index).topLeft() + QPoint(40, 40), QSize(960, 640)));
    window->show();
}

// Looks once and does not wait itself, so callers poll it while the window system is still moving
// the form.
bool IsFullScreenOn(const QWidget* form, int index)
{
    return form->isVisible() && form->screen() == Screen(index) && form->geometry() == ScreenGeometry(index);
}

namespace {

// Every window drawn and flushed to its screen.
bool WaitUntilDrawn()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !QTest::qWaitForWindowExposed(window))
            return false;
    }
    // An exposed window may still have its first frame under way, hence the extra time.
    QTest::qWait(300);
    return true;
}

bool SaveDrawnScreen(int index, const QString& name)
{
    // The X server's picture lacks what OpenGL drew (the video): each
    // window's own picture is laid over it, the full-screen ones last.
    QPixmap picture = Screen(index)->grabWindow(0);
    QPainter painter(&picture);
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Two passes, so that a full-screen form covers ordinary windows of its screen. Within a pass
    // the order is that of topLevelWidgets(), not the stacking order.
    for (bool full_screen : {false, true}) {
        for (QWidget* window : windows) {
            // Window positions count from the desktop's corner and the picture from the screen's:
            // x 1690 on a screen starting at 1650 is painted at 40.
            if (window->isVisible() && window->screen() == Screen(index) &&
                window->isFullScreen() == full_screen)
                painter.drawPixmap(window->geometry().topLeft() - ScreenGeometry(index).topLeft(),
                                   window->grab());
        }
    }
    // The painter has to let go of the pixmap before it is saved.
    painter.end();
    // Gives for instance 1650x930+1280x720-video-full-screen-screen1.
    const QString file = QStringLiteral("%1-%2-screen%3").arg(LayoutName(), name).arg(index);
    return !vltest::SavePicture(picture, QStringLiteral("media/screens"), file).isEmpty();
}

}  // namespace

bool SaveScreen(int index, const QString& name)
{
    return WaitUntilDrawn() && SaveDrawnScreen(index, name);
}

bool SaveScreens(const QString& name)
{
    if (!WaitUntilDrawn())
        return false;
    bool saved = true;
    // &= still calls the function after a failure, so one bad screen does not keep the others from
    // being saved.
    for (int i = 0; i < ScreenCount(); ++i)
        saved &= SaveDrawnScreen(i, name);
    return saved;
}

QPixmap Page(const QSize& size, int number)
{
    QPixmap page(size);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.fillRect(QRect(0, 0, size.width(), size.height() / 6), QColor(0x21, 0x6A, 0xE9));
    QFont font;
    // Band and digits scale with the page: at a height of 600 the band is 100 high and the digits
    // 150.
    font.setPixelSize(size.height() / 4);
    painter.setFont(font);
    painter.setPen(QColor(0x33, 0x33, 0x33));
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, QString::number(number));
    return page;
}

}  // namespace screenprobe

TestVoiceReportForm::TestVoiceReportForm() = default;

void TestVoiceReportForm::CloseLiveFullScreenForm()
{
    // The request is counted even when no presenter's form is open or it is already deleted.
    ++close_requests;
    if (presenter_form)
        presenter_form->close();
}

void TestVoiceReportForm::ConnectFullScreenUserCount(LiveFullScreenForm* form)
{
    connect(this, &TestVoiceReportForm::FullScreenUserCountChange, form,
            &LiveFullScreenForm::OnOnlineUserCountChange);
}

// Only this form becomes presenter_form, so a close request leaves the mirrors open. The count is
// set before the form is shown.
LiveFullScreenForm* TestVoiceReportForm::OpenPresenterForm(int screen_index, const QPixmap& page,
                                                           int user_count)
{
    auto* form = new LiveFullScreenForm(this);
    form->online_user_count = user_count;
    presenter_form = form;
    form->ShowFullScreenOn(screen_index);
    form->SetPagePixmap(page);
    form->ShowFullScreen();
    return form;
}

// Unlike the presenter's form, a mirror is not remembered here, gets no count and is shown without
// the call to ShowFullScreen().
LiveFullScreenForm* TestVoiceReportForm::OpenMirror(int screen_index, const QPixmap& page)
{
    auto* form = new LiveFullScreenForm(this);
    form->ShowFullScreenOn(screen_index);
    form->SetPagePixmap(page);
    return form;
}
