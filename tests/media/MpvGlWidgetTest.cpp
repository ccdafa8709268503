#include "MpvGlWidgetTest.h"

#include "MediaFixtures.h"
#include "media/GlFunctionLookup.h"
#include "media/MpvGlWidget.h"
#include "media/MpvObject.h"

#include <QMouseEvent>
#include <QOpenGLContext>
#include <QSignalSpy>
#include <QTest>

namespace {
constexpr int kWait = 20000;

bool IsRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

// A parent that counts the mouse events its video child passes on.
class MouseCountingWidget : public QWidget {
public:
    int presses = 0;
    int moves = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void mouseMoveEvent(QMouseEvent*) override { ++moves; }
};

// Points a little inside the corners and the middle of an image.
QList<QPoint> ProbePoints(const QSize& size)
{
    const int dx = size.width() / 25;
    const int dy = size.height() / 25;
    const int right = size.width() - 1 - dx;
    const int bottom = size.height() - 1 - dy;
    return {{dx, dy}, {right, dy}, {dx, bottom}, {right, bottom}, {size.width() / 2, size.height() / 2}};
}
}  // namespace

void MpvGlWidgetTest::initTestCase()
{
    red_clip_ = mediatest::SolidRedClip();
    QVERIFY(!red_clip_.isEmpty());
}

void MpvGlWidgetTest::DrawsFramesFillingFractionalFramebuffer()
{
    mediatest::PlayerWindow shown;
    MpvGlWidget* widget = shown.player->mpvWidget();
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    // The test program runs at a scale factor of 1.5.
    const qreal ratio = widget->devicePixelRatioF();
    QCOMPARE(ratio, 1.5);

    shown.player->fileOpen(red_clip_);
    shown.player->setPaused(false);
    QImage frame;
    const auto filled = [&] {
        frame = widget->grabFramebuffer();
        if (frame.isNull())
            return false;
        for (const QPoint& at : ProbePoints(frame.size())) {
            if (!IsRed(frame.pixel(at)))
                return false;
        }
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(filled(), kWait);
    QCOMPARE(frame.size(), QSize(600, 450));
    QVERIFY(shown.player->setupError().isEmpty());
    frame.save(QDir::temp().filePath(QStringLiteral("red-frame.png")));
}

void MpvGlWidgetTest::MouseReachesPlayerAndParent()
{
    MouseCountingWidget form;
    form.resize(400, 300);
    auto* player = new MpvObject(&form, QString());
    MpvGlWidget* widget = player->mpvWidget();
    widget->setParent(&form);
    widget->setGeometry(20, 20, 320, 240);
    widget->setCursor(Qt::BlankCursor);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QSignalSpy pressed(player, &MpvObject::mousePress);
    QSignalSpy moved(player, &MpvObject::mouseMoved);

    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
    QMouseEvent move(QEvent::MouseMove, QPointF(50, 60), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, QPoint(50, 60));

    QCOMPARE(pressed.size(), 1);
    QCOMPARE(pressed.first(), (QList<QVariant>{30, 40}));
    QCOMPARE(moved.size(), 1);
    QCOMPARE(moved.first(), (QList<QVariant>{50, 60}));
    // The form sees both too, so it can act on clicks over the video.
    QCOMPARE(form.presses, 1);
    QCOMPARE(form.moves, 1);
    // A move over the video brings the pointer back.
    QCOMPARE(widget->cursor().shape(), Qt::ArrowCursor);
    // A right click asks for a custom menu instead of a context-menu event.
    QCOMPARE(widget->contextMenuPolicy(), Qt::CustomContextMenu);
}

void MpvGlWidgetTest::RefusedRenderContextIsReported()
{
    mediatest::PlayerWindow shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    QTRY_VERIFY_WITH_TIMEOUT(!shown.player->mpvWidget()->grabFramebuffer().isNull(), kWait);
    QSignalSpy failures(shown.player, &MpvObject::setupFailed);

    // mpv gives one render context per player: a second widget is refused,
    // which the player reports while the process and the first widget go on.
    MpvGlWidget second(shown.player, &shown.window);
    second.setGeometry(0, 0, 100, 100);
    second.show();
    QTRY_COMPARE_WITH_TIMEOUT(failures.size(), 1, kWait);
    QCOMPARE(failures.first().at(0).toString(), QStringLiteral("Could not create render context"));
    QCOMPARE(shown.player->setupError(), QStringLiteral("Could not create render context"));
    second.update();
    QCoreApplication::processEvents();

    shown.player->fileOpen(red_clip_);
    shown.player->setPaused(false);
    QTRY_VERIFY_WITH_TIMEOUT(IsRed(shown.player->mpvWidget()->grabFramebuffer().pixel(300, 225)), kWait);
}

void MpvGlWidgetTest::GlLookupAsksCurrentContext()
{
    mediatest::PlayerWindow shown;
    MpvGlWidget* widget = shown.player->mpvWidget();
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    QTRY_VERIFY_WITH_TIMEOUT(widget->context() && widget->context()->isValid(), kWait);

    widget->makeCurrent();
    using GetString = const unsigned char* (*)(unsigned int);
    auto get_string = reinterpret_cast<GetString>(LookupGlFunction("glGetString"));
    QVERIFY(get_string);
    const QByteArray vendor = reinterpret_cast<const char*>(get_string(0x1F00));  // GL_VENDOR
    QVERIFY2(!vendor.isEmpty(), vendor.constData());
    widget->doneCurrent();
    QVERIFY(!QOpenGLContext::currentContext());
    QCOMPARE(LookupGlFunction("glGetString"), nullptr);
}
