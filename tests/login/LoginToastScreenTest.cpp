/*
 * Shows the failure toasts one by one over a live login window and checks the screen's pixels
 * against a grab taken before the first of them. AtEachScale runs once per scale row and hands the
 * work to ToastsOnThisScreen in another process, where OnOwnScreen is true; only there does
 * initTestCase start the platform. That first grab stays the reference for the whole loop, so the
 * window has to be still before it and back to the same picture between toasts.
 */
#include "LoginToastScreenTest.h"

#include "LoginTestSupport.h"
#include "OwnScreen.h"
#include "ScreenPixels.h"
#include "TestEnvironment.h"
#include "login/LoginForm.h"
#include "widgets/MessageBoxForm.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using namespace logintest;
using namespace vltest;

namespace {

// A toast's place in this list, counted from 1, ends the name of its picture, so a new text put in
// the middle renames the later ones.
const QStringList kFailureToasts = {
    QStringLiteral("请检查网络状态"),
    QStringLiteral("登录失败，请重新尝试！"),
    QStringLiteral("账号或密码错误，请重新尝试"),
    QStringLiteral("非机构用户无法登录使用企业版"),
    QStringLiteral("加载失败，请重新尝试"),
    QStringLiteral("该账号已存在，请尝试登录"),
    QStringLiteral("获取验证码失败，请重新尝试"),
    QStringLiteral("验证失败，请重新尝试"),
    QStringLiteral("注册失败，请重新尝试"),
    QStringLiteral("获取验证码失败，请检查网络状况"),
    QStringLiteral("修改密码失败，请重新尝试"),
};

QString Name(const QPoint& point)
{
    return QStringLiteral("(%1, %2)").arg(point.x()).arg(point.y());
}

}  // namespace

void LoginToastScreenTest::initTestCase()
{
    if (!OnOwnScreen()) {
        return;
    }
    PrepareApplication();
    platform_ = StartDemoClientPlatform();
    QVERIFY(platform_);
}

void LoginToastScreenTest::cleanupTestCase()
{
    // Null in the process that only launches the scale rows, because initTestCase returns early
    // there.
    if (platform_) {
        ResetClient(platform_.get());
        platform_.reset();
    }
}

void LoginToastScreenTest::AtEachScale_data()
{
    AddScaleRows(true);
}

void LoginToastScreenTest::AtEachScale()
{
    VL_RUN_ON_OWN_SCREEN("LoginToastScreenTest", "ToastsOnThisScreen");
}

void LoginToastScreenTest::ToastsOnThisScreen()
{
    if (!OnOwnScreen()) {
        QSKIP("runs on a screen of its own, started by AtEachScale");
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    // Logical size times the pixel ratio gives physical pixels: 1280x720 at 1.5 yields
    // login_toast_scale_1_5_1920x1080_.
    const QString name =
        QStringLiteral("login_toast_scale_%1_%2x%3_")
            .arg(QString::number(screen->devicePixelRatio()).replace(QLatin1Char('.'), QLatin1Char('_')))
            .arg(screen->size().width() * screen->devicePixelRatio())
            .arg(screen->size().height() * screen->devicePixelRatio());
    const QString folder = BinaryDir() + QStringLiteral("/screenshots/login");
    QVERIFY(QDir().mkpath(folder));

    LoginForm* form = OpenLoginWindow();
    QVERIFY(form);
    // Maximised, as a window manager would make it (this X server has none).
    form->setGeometry(screen->availableGeometry());
    // The window as it shows once painted, its code included.
    QImage before;
    // Two grabs in a row must be equal. The first is compared with a null image and cannot match,
    // so at least two are taken.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&]() {
            const QImage now = GrabScreen(screen);
            const bool settled = now == before;
            before = now;
            return settled;
        }(),
        20000);
    for (int i = 0; i < kFailureToasts.size(); ++i) {
        const QString& text = kFailureToasts.at(i);
        // Pixels left from the last toast would otherwise pass for the window beneath the next.
        QTRY_VERIFY(GrabScreen(screen) == before);
        MessageBoxForm toast(text, 1);
        toast.show();
        QVERIFY(QTest::qWaitForWindowExposed(&toast));
        const QRect area = toast.frameGeometry();
        QVERIFY2(WaitForChangeOnScreen(screen, before, area), qPrintable(text));
        const QImage after = GrabScreen(screen);
        QVERIFY(
            after.save(folder + QLatin1Char('/') + name + QString::number(i + 1) + QStringLiteral(".png")));

        // In the middle of the window, and around it the window as it was.
        const QPoint offset = area.center() - form->frameGeometry().center();
        // Sum of both distances: (2, -2) passes with 4, (3, 2) fails with 5.
        QVERIFY2(offset.manhattanLength() <= 4, qPrintable(text));
        const QList<QPoint> changed = ChangedAround(screen, before, after, area);
        QVERIFY2(changed.isEmpty(),
                 qPrintable(text + QStringLiteral(": changed at ") + Name(changed.value(0))));
        for (const QPoint& corner :
             {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()}) {
            QVERIFY2(PixelAt(after, screen, corner) == PixelAt(before, screen, corner),
                     qPrintable(text + QStringLiteral(": corner ") + Name(corner)));
        }
        // A strip that darkens what lies beneath by half, with white text.
        int white = 0;
        for (int x = area.left() + 8; x < area.right() - 8; ++x) {
            const QPoint point(x, area.top() + 8);
            const QColor seen = PixelAt(after, screen, point);
            const QColor under = PixelAt(before, screen, point);
            // Value 200 beneath asks for 100 and accepts 88 to 112.
            QVERIFY2(qAbs(seen.value() - under.value() / 2) <= 12,
                     qPrintable(text + QStringLiteral(": strip at ") + Name(point) + QLatin1Char(' ') +
                                seen.name()));
            for (int y = area.top() + 24; y < area.bottom() - 24; ++y) {
                // Halving leaves the backdrop near 127 at most, so only text reaches 240.
                white += PixelAt(after, screen, QPoint(x, y)).value() >= 240 ? 1 : 0;
            }
        }
        // A text of seven characters needs more than 70 white pixels.
        QVERIFY2(white > text.size() * 10, qPrintable(text + QStringLiteral(": no text")));
        toast.hide();
    }
}
