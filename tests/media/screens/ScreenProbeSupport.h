#pragma once

#include "media/LiveFullScreenHost.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class LiveFullScreenForm;
class QScreen;

// What the programs of this folder share: they run on an X server of their
// own with several screens (the test program FullScreenLayoutTest starts it).
namespace screenprobe {

int ScreenCount();
QScreen* Screen(int index);
QRect ScreenGeometry(int index);
// The screens' sizes as "1650x930+1280x720", naming the pictures of a layout.
QString LayoutName();

// Shows a plain window on that screen, as the main window lies on it.
void ShowOnScreen(QWidget* window, int index);
// Waits until the full-screen form lies on that screen with its geometry.
bool IsFullScreenOn(const QWidget* form, int index);

// Saves what a screen shows, once every window is drawn, as
// screenshots/media/screens/<layout>-<name>-screen<i>.png; or every screen.
bool SaveScreen(int index, const QString& name);
bool SaveScreens(const QString& name);

// A page image: a white page with a blue band at its top and its number.
QPixmap Page(const QSize& size, int number);

}  // namespace screenprobe

// Stands in for the voice report form that the live report brings: it turns
// pages, holds the bullet switch's state, hands out audience counts, and
// opens its full-screen forms the way the voice report form does.
class TestVoiceReportForm : public QWidget, public LiveFullScreenHost {
    Q_OBJECT

public:
    TestVoiceReportForm();

    void ShowNextPage() override { ++next_pages; }
    void ShowPreviousPage() override { ++previous_pages; }
    void CloseLiveFullScreenForm() override;
    bool IsShowingBullets() const override { return show_bullet; }
    void SetShowingBullets(bool show) override { show_bullet = show; }
    void ConnectFullScreenUserCount(LiveFullScreenForm* form) override;

    // The presenter's form on that screen, with the control panel's count.
    LiveFullScreenForm* OpenPresenterForm(int screen_index, const QPixmap& page, int user_count);
    // An audience mirror on that screen.
    LiveFullScreenForm* OpenMirror(int screen_index, const QPixmap& page);

    int next_pages = 0;
    int previous_pages = 0;
    int close_requests = 0;
    bool show_bullet = true;
    QPointer<LiveFullScreenForm> presenter_form;

signals:
    // The control panel's count of the current report.
    void FullScreenUserCountChange(int user_count);
};
