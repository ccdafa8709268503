/*
 * Checks where the border band of a frameless window lies and that dragging it resizes the window.
 * The band is tested first as plain arithmetic on device pixels, then through a real widget whose
 * screen has a saved scale factor, and at last with simulated mouse drags. The saved factor is the
 * state these tests share: they write it to the user's settings, and the hit test finds no border
 * without it. It must therefore be stored before a border is pressed, and it is removed again
 * after each test.
 */
#include "FramelessWindowTest.h"

#include "MainWindowTestSupport.h"
#include "common/constants/AppConstants.h"
#include "mainwindow/FramelessWindow.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace {

// `screen` is the index in QGuiApplication::screens(), which forms the end of the key. An empty
// factor removes the key instead of storing an empty value, so the screen counts as having none.
void SaveScreenFactor(int screen, const QString& factor)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName,
                       kScaleFactorSettingsName);
    settings.beginGroup(kScaleFactorGroup);
    if (factor.isEmpty()) {
        settings.remove(kScaleFactorKeyPrefix + QString::number(screen));
    } else {
        settings.setValue(kScaleFactorKeyPrefix + QString::number(screen), factor);
    }
}

// A frameless window at a known place, with the helper the main window uses.
class FramelessTestWindow : public QWidget {
public:
    FramelessTestWindow()
    {
        setWindowFlags(Qt::FramelessWindowHint);
        // The last row of BorderPressResizes_data expects exactly this size when a drag asks for
        // less.
        setMinimumSize(300, 200);
        // The expected rectangles of the resize rows are worked out from this one, and BorderBand
        // needs 800 x 600 to get 1200 x 900 at a factor of 1.5.
        setGeometry(100, 100, 800, 600);
        new FramelessWindowHelper(this);
    }
};

}  // namespace

void FramelessWindowTest::initTestCase()
{
    mwtest::StartClientServices();
}

void FramelessWindowTest::cleanup()
{
    // Runs after every data row too. NoBorderWithoutFactorOrWhenMaximized starts by expecting no
    // factor, so one left behind would break it.
    SaveScreenFactor(0, QString());
}

void FramelessWindowTest::BorderBand_data()
{
    // Device pixels of a window 1200 x 900 device pixels large.
    QTest::addColumn<QPointF>("device_pos");
    QTest::addColumn<int>("edges");
    const int left = Qt::LeftEdge, right = Qt::RightEdge, top = Qt::TopEdge, bottom = Qt::BottomEdge;
    // The band leaves out the edge itself: x = 0 gives nothing, 1 to 4 give the left edge and 5 is
    // past it. The right side mirrors this, with 1196 to 1199 inside and 1195 and 1200 outside.
    QTest::newRow("on the left edge") << QPointF(0, 400) << 0;
    QTest::newRow("first left pixel") << QPointF(1, 400) << left;
    QTest::newRow("last left pixel") << QPointF(4, 400) << left;
    QTest::newRow("past the left band") << QPointF(5, 400) << 0;
    QTest::newRow("past the right band") << QPointF(1195, 400) << 0;
    QTest::newRow("first right pixel") << QPointF(1196, 400) << right;
    QTest::newRow("last right pixel") << QPointF(1199, 400) << right;
    QTest::newRow("on the right edge") << QPointF(1200, 400) << 0;
    QTest::newRow("top") << QPointF(600, 2) << top;
    QTest::newRow("bottom") << QPointF(600, 898) << bottom;
    QTest::newRow("top left") << QPointF(3, 3) << (left | top);
    QTest::newRow("top right") << QPointF(1197, 1) << (right | top);
    QTest::newRow("bottom left") << QPointF(2, 897) << (left | bottom);
    QTest::newRow("bottom right") << QPointF(1198, 899) << (right | bottom);
    QTest::newRow("inside") << QPointF(600, 450) << 0;
}

void FramelessWindowTest::BorderBand()
{
    QFETCH(QPointF, device_pos);
    QFETCH(int, edges);
    QCOMPARE(int(frameless_window::BorderEdges(device_pos, QSizeF(1200, 900))), edges);

    // The same point through a window of 800 x 600 logical pixels whose
    // screen has the factor 1.5 saved: its device size is 1200 x 900.
    FramelessTestWindow window;
    // The factor is stored for the screen that holds the window's top left corner.
    SaveScreenFactor(QGuiApplication::screens().indexOf(QGuiApplication::screenAt(window.pos())),
                     QStringLiteral("1.5"));
    QCOMPARE(frameless_window::SavedScaleFactor(&window), 1.5);
    // HitTest takes logical pixels. The device point (1196, 400) goes in as about (797.3, 266.7),
    // and times 1.5 it is back in the right band.
    QCOMPARE(int(frameless_window::HitTest(&window, device_pos / 1.5)), edges);
}

void FramelessWindowTest::NoBorderWithoutFactorOrWhenMaximized()
{
    FramelessTestWindow window;
    // With a factor of 1 this point is inside the left band, so each 0 below comes from the
    // window's state and not from the place.
    const QPointF on_left_band(2, 300);
    QCOMPARE(frameless_window::SavedScaleFactor(&window), 0.0);
    QCOMPARE(int(frameless_window::HitTest(&window, on_left_band)), 0);

    SaveScreenFactor(0, QStringLiteral("1"));
    QCOMPARE(int(frameless_window::HitTest(&window, on_left_band)), int(Qt::LeftEdge));

    // A window on no screen has no factor.
    window.move(-5000, -5000);
    // The factor of screen 0 is still saved here, so only the window's position can turn the
    // answer to 0.
    QCOMPARE(int(frameless_window::HitTest(&window, on_left_band)), 0);
    // Back on the screen, so that the last check depends on the maximized state alone.
    window.move(100, 100);

    window.showMaximized();
    QVERIFY(window.isMaximized());
    QCOMPARE(int(frameless_window::HitTest(&window, on_left_band)), 0);
}

void FramelessWindowTest::BorderPressResizes_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("drag");
    QTest::addColumn<QRect>("geometry");
    // Press and drag are in window coordinates, the geometry in screen coordinates. Here the width
    // becomes 800 + 60 = 860 and the left edge stays at 100.
    QTest::newRow("right edge wider") << QPoint(797, 300) << QPoint(60, 0) << QRect(100, 100, 860, 600);
    QTest::newRow("bottom edge shorter") << QPoint(400, 598) << QPoint(0, -80) << QRect(100, 100, 800, 520);
    // The left edge goes from 100 to 150 and the width from 800 to 750, so the right side stays at
    // 900.
    QTest::newRow("left edge keeps the right")
        << QPoint(2, 300) << QPoint(50, 0) << QRect(150, 100, 750, 600);
    QTest::newRow("top left corner") << QPoint(2, 2) << QPoint(-20, -30) << QRect(80, 70, 820, 630);
    // The drag asks for 100 x -100, which the minimum size turns into 300 x 200.
    QTest::newRow("not below the minimum")
        << QPoint(797, 597) << QPoint(-700, -700) << QRect(100, 100, 300, 200);
}

void FramelessWindowTest::BorderPressResizes()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, drag);
    QFETCH(QRect, geometry);
    // With a factor of 1, logical and device pixels are the same, so x = 797 of 800 is inside the
    // right band.
    SaveScreenFactor(0, QStringLiteral("1"));
    FramelessTestWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWindow* handle = window.windowHandle();
    QTRY_COMPARE(window.geometry(), QRect(100, 100, 800, 600));

    // Xvfb runs no window manager, so the helper resizes by itself.
    const QPoint target = window.mapToGlobal(press + drag);
    // `target` is mapped before the drag. Once the left or top edge has moved, the same window
    // point would map to another place on the screen.
    QTest::mouseMove(handle, press);
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, press);
    QTest::mouseMove(handle, press + drag);
    QTRY_COMPARE(window.geometry(), geometry);
    // The pointer stays where it went; the window may have moved beneath it.
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, window.mapFromGlobal(target));
    // The release must end the resize without adding to it.
    QCOMPARE(window.geometry(), geometry);
}
