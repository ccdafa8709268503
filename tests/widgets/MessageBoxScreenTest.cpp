#include "MessageBoxScreenTest.h"

#include "OwnScreen.h"
#include "ScreenPixels.h"
#include "TestEnvironment.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/WidgetAccessHelper.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTest>

using namespace vltest;

namespace {

// A stand-in for the window a box lies over: a caption band over a fine
// pattern, on which a picture shifted by one pixel would show.
class PatternWindow : public QWidget {
public:
    PatternWindow()
    {
        setWindowFlags(Qt::FramelessWindowHint);
        auto* caption = new QLabel(QStringLiteral("Velora交流中心企业版"), this);
        caption->setGeometry(0, 0, 1280, 88);
        caption->setStyleSheet(
            QStringLiteral("background: #FFFFFF;font-size: 24px;color: #216AE9;padding-left: 24px;"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0xF5, 0xF5, 0xF5));
        for (int x = 0; x < width(); x += 3) {
            painter.fillRect(x, 0, 1, height(), QColor(0x9C, 0xB8, 0xE0));
        }
        for (int y = 0; y < height(); y += 5) {
            painter.fillRect(0, y, width(), 1, QColor(0xE0, 0xC0, 0x90));
        }
    }
};

QString Name(const QPoint& point)
{
    return QStringLiteral("(%1, %2)").arg(point.x()).arg(point.y());
}

// Each channel of `seen` is `factor` of `under`, give or take a little.
bool IsDarkened(const QColor& seen, const QColor& under, double factor)
{
    const auto near = [factor](int a, int b) { return qAbs(a - int(b * factor)) <= 12; };
    return near(seen.red(), under.red()) && near(seen.green(), under.green()) &&
           near(seen.blue(), under.blue());
}

}  // namespace

void MessageBoxScreenTest::AtEachScale_data()
{
    AddScaleRows();
}

void MessageBoxScreenTest::AtEachScale()
{
    VL_RUN_ON_OWN_SCREEN("MessageBoxScreenTest", "BoxesOnThisScreen");
}

void MessageBoxScreenTest::BoxesOnThisScreen()
{
    if (!OnOwnScreen()) {
        QSKIP("runs on a screen of its own, started by AtEachScale");
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    const QString scale =
        QString::number(screen->devicePixelRatio()).replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString folder = BinaryDir() + QStringLiteral("/screenshots/widgets");
    QVERIFY(QDir().mkpath(folder));

    PatternWindow window;
    window.setGeometry(0, 0, 1280, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The window as it shows once painted; each box shows over that.
    QTRY_COMPARE(PixelAt(GrabScreen(screen), screen, QPoint(2, 2)), QColor(Qt::white));
    const QImage before = GrabScreen(screen);

    const struct {
        int type;
        QString text;
        QString detail;
        bool registered;  // the window is the current window
        QString name;
    } boxes[] = {
        {0, QStringLiteral("是否退出程序？"), QString(), true, QStringLiteral("question")},
        {2, QStringLiteral("导入完成"), QStringLiteral("成功导入 12 人，失败 0 人"), true,
         QStringLiteral("detail")},
        {1, QStringLiteral("\"课程资料.pdf\"下载失败，请检查网络后重试！"), QString(), true,
         QStringLiteral("toast")},
        {1, QStringLiteral("加载失败，请重新尝试"), QString(), false, QStringLiteral("toast_without_window")},
    };
    for (const auto& entry : boxes) {
        WidgetAccessHelper::instance()->SetMainForm(entry.registered ? &window : nullptr);
        // The box before has gone from the screen.
        QTRY_VERIFY(GrabScreen(screen) == before);

        MessageBoxForm box(entry.text, entry.type);
        box.detail_label()->setText(entry.detail);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const QRect area = box.frameGeometry();
        QVERIFY2(WaitForChangeOnScreen(screen, before, area), qPrintable(entry.name));
        const QImage after = GrabScreen(screen);
        QVERIFY(after.save(folder + QStringLiteral("/message_box_%1_scale_%2.png").arg(entry.name, scale)));

        // Around the box the window shows as it did.
        QList<QPoint> changed = ChangedAround(screen, before, after, area);
        QVERIFY2(changed.isEmpty(),
                 qPrintable(entry.name + QStringLiteral(": changed at ") + Name(changed.value(0))));
        // So does it in the box's corners, beyond the rounding and the shadow.
        for (const QPoint& corner :
             {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()}) {
            QVERIFY2(PixelAt(after, screen, corner) == PixelAt(before, screen, corner),
                     qPrintable(entry.name + QStringLiteral(": corner ") + Name(corner)));
        }
        if (entry.type == 1) {
            // The strip darkens the window beneath it by half.
            const QPoint strip(area.left() + 24, area.top() + 8);
            QVERIFY2(
                IsDarkened(PixelAt(after, screen, strip), PixelAt(before, screen, strip), 0.5),
                qPrintable(entry.name + QStringLiteral(": strip ") + PixelAt(after, screen, strip).name()));
        } else {
            // The white box, and its shadow over the window: darker, not black.
            QWidget* border = box.findChild<QWidget*>(QStringLiteral("border_widget"));
            const QPoint inside = border->mapToGlobal(QPoint(12, 12));
            QCOMPARE(PixelAt(after, screen, inside), QColor(Qt::white));
            const QPoint shadow = border->mapToGlobal(QPoint(border->width() / 2, border->height() + 6));
            const QColor seen = PixelAt(after, screen, shadow);
            const QColor under = PixelAt(before, screen, shadow);
            QVERIFY2(seen.value() <= under.value() && seen.value() >= under.value() - 80,
                     qPrintable(entry.name + QStringLiteral(": shadow ") + seen.name() +
                                QStringLiteral(" over ") + under.name()));
        }
        box.hide();
    }
    WidgetAccessHelper::instance()->SetMainForm(nullptr);
}
